// Play-time accounting on the stored last-play timestamp.
#include "foundation/elapsed_time.h"

#include "foundation/math_utils.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/time_util.h"

namespace quill {

// Keeps one Unix timestamp in PlayerPrefs and measures the time since it. Resetting stores the
// current time, and the elapsed time is now minus the stored value.
int64_t ElapsedTime::unixTimeOfLastPlay() {
    return PlayerPrefs::GetInt64(PlayerPrefsKeys::unixTimeOfLastPlay, TimeUtil::GetTodaysUnixTime());
}

void ElapsedTime::SetUnixTimeOfLastPlay(int64_t unixTime) {
    PlayerPrefs::SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, unixTime);
    // Flushed at once, because the process may not run again after the background and quit hooks.
    PlayerPrefs::Save();
}

void ElapsedTime::ResetUnixTimeOfLastPlay() {
    SetUnixTimeOfLastPlay(TimeUtil::GetTodaysUnixTime());
}

int64_t ElapsedTime::GetElapsedTimeFromLastPlay() {
    // Negative when the clock has been set back behind the stored time.
    return SaturatingSub(TimeUtil::GetTodaysUnixTime(), unixTimeOfLastPlay());
}

}  // namespace quill
