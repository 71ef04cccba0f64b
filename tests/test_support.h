// Shared test fixtures: unique temporary directories and a headless game driver on a fake clock.
#pragma once

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "build_config.h"
#include "foundation/player_prefs_keys.h"
#include "platform/app/frame_driver.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/time/device_clock.h"
#include "scenes/game_scenes.h"

namespace quill::testing {

// A fresh directory, removed when the fixture goes away.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        const char* base = std::getenv("QUILL_TEST_TMP");
        std::filesystem::path root =
            base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = root / (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline constexpr int64_t TestClockStart = 1'800'000'000;  // 2027-01-15, and past 2038 tests move on from here

// Options for a headless game on a fake clock with the real string tables.
inline platform::DriverOptions GameOptions(const std::filesystem::path& dataDir = {},
                                           platform::PlatformKind platform = platform::PlatformKind::Desktop,
                                           int64_t clockStart = TestClockStart) {
    platform::DriverOptions options;
    options.dataDir = dataDir;
    options.clockStart = clockStart;
    options.platform = platform;
    options.stringsDir = std::filesystem::path(QUILL_ASSET_DIR) / "strings";
    options.randomSeed = 7;
    // As the headless game runs; a test that reads scenery vertices after frames turns it off.
    options.releaseVerticesWithoutRenderer = true;
    return options;
}

inline std::unique_ptr<platform::FrameDriver> MakeGame(const platform::DriverOptions& options) {
    return std::make_unique<platform::FrameDriver>(
        options, [](platform::SceneManager& scenes) { RegisterGameScenes(scenes); });
}

// A returning player's garden (the opening done, last played at the clock's start and born `ageSeconds`
// before it) with the given stomach and feeling, not started yet.
inline std::unique_ptr<platform::FrameDriver> ReturningPlayerGardenUnstarted(const TempDir& dir, int stomach,
                                                                             int feeling,
                                                                             int64_t ageSeconds = 0,
                                                                             uint64_t seed = 7) {
    {
        platform::SettingsStore store(dir.Path(), TestClockStart);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        store.SetInt(PlayerPrefsKeys::stomach, stomach);
        store.SetInt(PlayerPrefsKeys::feeling, feeling);
        store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart);
        store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, TestClockStart - ageSeconds);
        EXPECT_TRUE(store.Save());
    }
    auto options = GameOptions(dir.Path());
    options.randomSeed = seed;
    return MakeGame(options);
}

// The same garden started and two frames in.
// `seed` is the random source's and `window` the window's size the game lays itself out for.
inline std::unique_ptr<platform::FrameDriver> ReturningPlayerGarden(const TempDir& dir, int stomach,
                                                                    int feeling, int64_t ageSeconds = 0,
                                                                    uint64_t seed = 7,
                                                                    glm::ivec2 window = {540, 960}) {
    auto game = ReturningPlayerGardenUnstarted(dir, stomach, feeling, ageSeconds, seed);
    game->GetWorld().Display().windowWidth = window.x;
    game->GetWorld().Display().windowHeight = window.y;
    EXPECT_TRUE(game->Start("Garden"));
    game->Step(2);
    return game;
}

// Takes the start-up cover away at once, for tests of taps on the garden in its first 1.5 s (the cover
// takes every tap until it has faded).
inline void LiftStartupCover(platform::FrameDriver& game) {
    if (platform::Object* cover = game.GetWorld().Scenes().FindObject("VersionCheckLoading"))
        cover->SetActive(false);
}

}  // namespace quill::testing
