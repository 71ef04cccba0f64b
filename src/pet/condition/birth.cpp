// The time of birth in the store.
#include "pet/condition/birth.h"

#include "foundation/math_utils.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/time_util.h"

namespace quill {

// Keeps one Unix timestamp in PlayerPrefs and works out the age from it at each query. MakeBirth
// stamps the present through the setter; until then the age comes out as about zero.
int64_t Birth::unixTimeOfBirth() {
    return PlayerPrefs::GetInt64(PlayerPrefsKeys::unixTimeOfBirth, TimeUtil::GetTodaysUnixTime());
}

void Birth::unixTimeOfBirth(int64_t value) {
    PlayerPrefs::SetInt(PlayerPrefsKeys::unixTimeOfBirth, value);
    PlayerPrefs::Save();
}

void Birth::MakeBirth() {
    unixTimeOfBirth(TimeUtil::GetTodaysUnixTime());
}

int64_t Birth::GetElapsedSecondsFromBirth() {
    return SaturatingSub(TimeUtil::GetTodaysUnixTime(), unixTimeOfBirth());
}

int64_t Birth::GetElapsedNumberOfDaysFromBirth() {
    // 90000 seconds give 1 day; -90000, after a clock change, give -1.
    return GetElapsedSecondsFromBirth() / 86400;
}

}  // namespace quill
