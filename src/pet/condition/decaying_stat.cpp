// Shared decay bookkeeping of the pet's stats.
#include "pet/condition/decaying_stat.h"

#include <algorithm>
#include <string>

#include "foundation/elapsed_time.h"
#include "foundation/player_prefs.h"
#include "foundation/time_util.h"

namespace quill {
namespace {
int Clamp100(int v) { return std::clamp(v, 0, 100); }
// Toward zero, forgiving the rounding error of summed frame deltas (18000 x 1/30 s is 600 s, not 599).
int64_t Truncate(double seconds) { return static_cast<int64_t>(seconds + (seconds >= 0 ? 1e-6 : -1e-6)); }
}  // namespace

DecayingStat::DecayingStat(std::string_view valueKey, std::string_view elapsedKey, int interval, int score)
    : intervalSeconds(interval), decreaseScore(score), valueKey_(valueKey), elapsedKey_(elapsedKey) {}

void DecayingStat::Load() {
    value = SubscribeValue<int>(PlayerPrefs::GetInt(valueKey_, DefaultValue));
    value.AddSubscriber([this](int v) { Save(v); });
}

void DecayingStat::Save(int newValue) {
    PlayerPrefs::SetInt(valueKey_, newValue);
    PlayerPrefs::Save();
}

int DecayingStat::StoredElapsedSeconds() const { return PlayerPrefs::GetInt(elapsedKey_, 0); }

void DecayingStat::SetStoredElapsedSeconds(int seconds) {
    PlayerPrefs::SetInt(elapsedKey_, seconds);
    PlayerPrefs::Save();
}

void DecayingStat::Increase(int amount) {
    value.SetValue(Clamp100(value.Value() + amount));
    SetStoredElapsedSeconds(0);
}

int DecayingStat::CalcDecrease() const { return StoredElapsedSeconds() / intervalSeconds * decreaseScore; }

int DecayingStat::Decrease(int amount) {
    if (amount <= 0) return value.Value();
    int raw = value.Value() - amount;
    value.SetValue(Clamp100(raw));
    SetStoredElapsedSeconds(0);
    return raw;
}

void DecayingStat::AddBackgroundElapsedTime() {
    int64_t away = TimeUtil::GetTodaysUnixTime() - ElapsedTime::unixTimeOfLastPlay();
    int64_t total = static_cast<int64_t>(StoredElapsedSeconds()) + away;
    // The stored counter is a 32-bit integer: years away saturate rather than wrap.
    SetStoredElapsedSeconds(static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX)));
}

void DecayingStat::AddForegroundToStored() {
    int64_t total = static_cast<int64_t>(StoredElapsedSeconds()) + Truncate(elapsedSecondsDuringForeground);
    SetStoredElapsedSeconds(static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX)));
}

}  // namespace quill
