// DecayingStat: the bookkeeping Stomach and Feeling share: a 0..100 value that falls by a fixed score
// per whole interval of time counted in a stored seconds counter, applied only on creation and return.
#pragma once

#include <string_view>

#include "foundation/subscribe_value.h"

namespace quill {

class DecayingStat {
public:
    static constexpr int DefaultValue = 50;

    DecayingStat(std::string_view valueKey, std::string_view elapsedKey, int intervalSeconds, int decreaseScore);

    // Loads the stored value (default 50) without notifying, then adds the saving subscriber.
    void Load();
    // Back to the default value, notifying (and so saving) like any write.
    void Reset() { value.SetValue(DefaultValue); }

    int Get() const { return value.Value(); }
    // clamp(current + amount, 0, 100), then the stored counter restarts.
    void Increase(int amount);
    // (stored seconds / interval) x score, integer division.
    int CalcDecrease() const;
    // Lowers the value by `amount` when it is positive and restarts the counter; returns the unclamped
    // result (the value itself when nothing was applied).
    int Decrease(int amount);
    // Adds the time since the last play to the stored counter.
    void AddBackgroundElapsedTime();
    // Going to the background adds the whole foreground time counted since creation (truncated).
    void AddForegroundToStored();
    void AddFrameTime(double seconds) { elapsedSecondsDuringForeground += seconds; }

    int StoredElapsedSeconds() const;
    void SetStoredElapsedSeconds(int seconds);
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
