// Play-time accounting on the stored last-play timestamp.
#include "foundation/elapsed_time.h"

#include "foundation/math_utils.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/time_util.h"
#include "platform/log/log.h"

namespace quill {

int64_t ElapsedTime::unixTimeOfLastPlay() {
    const int64_t now = TimeUtil::GetTodaysUnixTime();
    const int64_t stored = PlayerPrefs::GetInt64(PlayerPrefsKeys::unixTimeOfLastPlay, now);
    // The game never wrote a time before 1970: such a value is damage, not a player away for ages, and
    // reads like a missing one (no time away) instead of emptying the stomach and the mood.
    if (stored < 0) {
        platform::log::Error("ElapsedTime: the stored last-play time {} is before 1970; it counts as now",
                             stored);
        return now;
    }
    return stored;
}

void ElapsedTime::SetUnixTimeOfLastPlay(int64_t unixTime) {
    // Kept out for the same reason: the last time of a sane clock stays, and time away counts from it.
    if (unixTime < 0) {
        platform::log::Error("ElapsedTime: the clock reads {}, before 1970; the last-play time is kept",
                             unixTime);
        return;
    }
    PlayerPrefs::SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, unixTime);
    PlayerPrefs::Save();
}

void ElapsedTime::ResetUnixTimeOfLastPlay() {
    SetUnixTimeOfLastPlay(TimeUtil::GetTodaysUnixTime());
}

int64_t ElapsedTime::GetElapsedTimeFromLastPlay() {
    // A clock before 1970 counts no time away; the time it was away is counted once the clock is right.
    const int64_t now = TimeUtil::GetTodaysUnixTime();
    if (now < 0) return 0;
    return SaturatingSub(now, unixTimeOfLastPlay());
}

}  // namespace quill
