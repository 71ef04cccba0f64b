// Shared decay bookkeeping of the pet's stats.
#include "pet/condition/decaying_stat.h"

#include <algorithm>
#include <string>

#include "foundation/elapsed_time.h"
#include "foundation/math_utils.h"
#include "foundation/player_prefs.h"
#include "platform/log/log.h"

namespace quill {
namespace {
// Takes 64 bits so that a sum or a stored number is clamped before it is narrowed to int.
int Clamp100(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, 0, 100));
}
// Toward zero, forgiving the rounding error of summed frame deltas (18000 x 1/30 s is 600 s, not 599).
int64_t Truncate(double seconds) {
    const double biased = seconds + (seconds >= 0 ? 1e-6 : -1e-6);
    // The bounds lie just inside the int64 range, because casting a double beyond it is undefined.
    return static_cast<int64_t>(std::clamp(biased, -9.2e18, 9.2e18));
}
}  // namespace

// The keys are kept as views, not copies, so their text must outlive the stat. The interval must
// not be zero, as CalcDecrease divides by it.
DecayingStat::DecayingStat(std::string_view valueKey, std::string_view elapsedKey, int interval, int score)
    : intervalSeconds(interval), decreaseScore(score), valueKey_(valueKey), elapsedKey_(elapsedKey) {}

void DecayingStat::Load() {
    const int64_t stored = PlayerPrefs::GetInt64(valueKey_, DefaultValue);
    if (stored != Clamp100(stored))
        platform::log::Error("\"{}\" holds {}, outside 0..100; reading it as {}", valueKey_, stored,
                             Clamp100(stored));
    value = SubscribeValue<int>(Clamp100(stored));
    // The subscriber captures this object's address, so the stat must not be moved once loaded.
    value.AddUnownedSubscriber([this](int v) { Save(v); });
}

void DecayingStat::Save(int newValue) {
    PlayerPrefs::SetInt(valueKey_, newValue);
    PlayerPrefs::Save();
}

int64_t DecayingStat::StoredElapsedSeconds() const {
    return PlayerPrefs::GetInt64(elapsedKey_, 0);
}

void DecayingStat::SetStoredElapsedSeconds(int64_t seconds) {
    PlayerPrefs::SetInt(elapsedKey_, seconds);
    PlayerPrefs::Save();
}

// At 90, adding 20 gives 110 and stores 100. The counter restarts even when the value was already
// full, dropping any part of an interval.
void DecayingStat::Increase(int amount) {
    value.SetValue(Clamp100(static_cast<int64_t>(value.Value()) + amount));
    SetStoredElapsedSeconds(0);
}

int DecayingStat::CalcDecrease() const {
    // A stored counter near the int64 limits cannot overflow: the quotient is small enough to multiply.
    return SaturateToInt(StoredElapsedSeconds() / intervalSeconds * decreaseScore);
}

int DecayingStat::Decrease(int amount) {
    // Leaving early keeps the counter, so a part of an interval goes on adding up.
    if (amount <= 0) return value.Value();
    const int64_t raw = static_cast<int64_t>(value.Value()) - amount;
    value.SetValue(Clamp100(raw));
    SetStoredElapsedSeconds(0);
    // Taking 50 from 30 stores 0 but returns -20, which tells the caller how far the fall went
    // past empty.
    return SaturateToInt(raw);
}

// Only the counter changes here; the value falls once an amount is passed to Decrease.
void DecayingStat::AddBackgroundElapsedTime() {
    const int64_t away = ElapsedTime::GetElapsedTimeFromLastPlay();
    SetStoredElapsedSeconds(SaturatingAdd(StoredElapsedSeconds(), away));
}

void DecayingStat::AddForegroundToStored() {
    SetStoredElapsedSeconds(SaturatingAdd(StoredElapsedSeconds(), Truncate(elapsedSecondsDuringForeground)));
}

}  // namespace quill
