// The opening's stored record.
#include "foundation/opening_record.h"

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"

namespace quill {

// Decides from stored values alone and writes nothing: a true flag settles it, and only without
// one is the birth consulted. WriteCompleted is the separate step that restores the flag.
OpeningRecord::State OpeningRecord::Read() {
    if (PlayerPrefsUtils::LoadBool(PlayerPrefsKeys::openingIsCompleted, false)) return State::Completed;
    const platform::SettingsStore& store = PlayerPrefs::Store();
    const std::string birth(PlayerPrefsKeys::unixTimeOfBirth);
    return store.HasKey(birth) || store.WasUnreadable(birth) ? State::FlagLost : State::NotPlayed;
}

void OpeningRecord::WriteCompleted() {
    PlayerPrefsUtils::SaveBool(PlayerPrefsKeys::openingIsCompleted, true);
    // SaveBool does not flush, so this call makes the flag durable.
    PlayerPrefs::Save();
}

}  // namespace quill
