// Feeling: how happy the rabbit is (0..100); it falls 5 every 30 minutes counted.
#pragma once

#include <functional>

#include "pet/condition/decaying_stat.h"
#include "platform/scene/singleton_component.h"

namespace quill {

class Feeling : public platform::SingletonComponent<Feeling> {
public:
    static constexpr int intervalSeconds = 1800;
    static constexpr int decreaseScore = 5;

    Feeling();

    int GetFeelingNum() const { return stat_.Get(); }
    void IncreaseFeelingNum(int value) { stat_.Increase(value); }
    int CalcReduceNum() const { return stat_.CalcDecrease(); }
    // Logs the counter and the reduction to the debug log, then applies a positive reduction.
    void DecreaseFeelingNum();
    void AddBackgroundElapsedTime() { stat_.AddBackgroundElapsedTime(); }
    // For a subscriber that captures nothing that can die before this component.
    void SubscribeActionUnowned(std::function<void(int)> callback) {
        stat_.value.AddUnownedSubscriber(std::move(callback));
    }
    // A subscriber on other components, dropped once one of them is gone.
    void SubscribeAction(const platform::Owners& owners, std::function<void(int)> callback) {
        stat_.value.AddSubscriber(owners, std::move(callback));
    }
    void SaveFeelingNum(int value) { stat_.Save(value); }
    // A new game: the default value, saved like any write.
    void ResetFeelingNum() { stat_.Reset(); }

    int64_t elapsedSecondsOfFeeling() const { return stat_.StoredElapsedSeconds(); }
    double elapsedSecondsDuringForeground() const { return stat_.elapsedSecondsDuringForeground; }

protected:
    void OnSingletonCreate() override;
    void OnFrame() override;
    void OnBackground() override { stat_.AddForegroundToStored(); }
    void OnForeground() override { ApplyTimeAway(); }

private:
    void ApplyTimeAway();
    DecayingStat stat_;
};

}  // namespace quill
