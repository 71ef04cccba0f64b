// A returning player's data directory for the benchmarks: the opening done, fed, at a level, owning every
// butterfly and bird (a build without them simply has none to show).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "platform/store/settings_store.h"
#include "progression/item.h"

namespace quill::bench {

inline constexpr int64_t ReturningGardenClock = 1'800'000'000;

// Written afresh under the temporary directory; the caller removes it.
inline std::filesystem::path WriteReturningGarden(const std::string& name, int level) {
    using K = Item::ItemKey;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quill-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const int64_t now = ReturningGardenClock;
    platform::SettingsStore store(dir, now);
    store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
    store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, now);
    store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, now - 30 * 86400);
    store.SetInt(PlayerPrefsKeys::stomach, 80);
    store.SetInt(PlayerPrefsKeys::feeling, 80);
    store.SetInt(PlayerPrefsKeys::level, level);
    const std::vector<K> owned{K::MusicForest_1,  K::MusicQuietTime, K::ButterflyDarkBlue, K::ButterflyRed,
                               K::ButterflyWhite, K::ButterflyBrown, K::ButterflyBlack,    K::ButterflyBlue,
                               K::BirdRed,        K::BirdBlue,       K::BirdYellow,        K::BirdBrown};
    store.SetString(PlayerPrefsKeys::myItemKeys, PlayerPrefsUtils::Serialize(owned));
    store.Save();
    return dir;
}

}  // namespace quill::bench
