// DecayingStat: the bookkeeping Stomach and Feeling share: a 0..100 value that falls by a fixed score
// per whole interval of time counted in a stored seconds counter, applied only on creation and return.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/subscribe_value.h"

namespace quill {

class DecayingStat {
public:
    static constexpr int DefaultValue = 50;

    DecayingStat(std::string_view valueKey, std::string_view elapsedKey, int intervalSeconds,
                 int decreaseScore);

    // Loads the stored value (default 50, clamped to 0..100) without notifying, then adds the saving
    // subscriber.
    void Load();
    // Back to the default value, notifying (and so saving) like any write.
    void Reset() { value.SetValue(DefaultValue); }

    int Get() const { return value.Value(); }
    // clamp(current + amount, 0, 100), then the stored counter restarts.
    void Increase(int amount);
    // (stored seconds / interval) x score, integer division, saturated to an int.
    int CalcDecrease() const;
    // Lowers the value by `amount` when it is positive and restarts the counter; returns the unclamped
    // result, computed without overflow (the value itself when nothing was applied).
    int Decrease(int amount);
    // Adds the time since the last play to the stored counter.
    void AddBackgroundElapsedTime();
    // Going to the background adds the whole foreground time counted since creation (truncated).
    void AddForegroundToStored();
    void AddFrameTime(double seconds) { elapsedSecondsDuringForeground += seconds; }

    // 64-bit in memory and in the store: a clock set back decades and forward again cancels out exactly.
    int64_t StoredElapsedSeconds() const;
    void SetStoredElapsedSeconds(int64_t seconds);
    void Save(int newValue);

    SubscribeValue<int> value;
    // Kept in double so that long sessions of small frame deltas add up to whole seconds.
    double elapsedSecondsDuringForeground = 0.0;
    const int intervalSeconds;
    const int decreaseScore;

private:
    std::string_view valueKey_;
    std::string_view elapsedKey_;
};

}  // namespace quill
