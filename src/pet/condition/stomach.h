// Stomach: how full the rabbit is (0..100); it falls 10 every 4.8 hours counted and decides starvation.
#pragma once

#include <functional>

#include "pet/condition/decaying_stat.h"
#include "platform/scene/singleton_component.h"

namespace quill {

class Stomach : public platform::SingletonComponent<Stomach> {
public:
    static constexpr int intervalSeconds = 17280;
    static constexpr int decreaseScore = 10;

    Stomach();

    int GetStomachNum() const { return stat_.Get(); }
    void IncreaseStomachNum(int value) { stat_.Increase(value); }
    int CalcStomachDecreaseNum() const { return stat_.CalcDecrease(); }
    void DecreaseStomachNum(int decreaseNum);
    // Starved: a decrease applied in this run left the raw value at -100 or below.
    bool JudgeDead() const { return stomachNumForDeathDecision < -99; }
    void AddBackgroundElapsedTime() { stat_.AddBackgroundElapsedTime(); }
    // For a subscriber that captures nothing that can die before this component.
    void SubscribeActionUnowned(std::function<void(int)> callback) {
        stat_.value.AddUnownedSubscriber(std::move(callback));
    }
    // A subscriber on other components, dropped once one of them is gone.
    void SubscribeAction(const platform::Owners& owners, std::function<void(int)> callback) {
        stat_.value.AddSubscriber(owners, std::move(callback));
    }
    void SaveStomachNum(int value) { stat_.Save(value); }
    // A new game: the default value (saved like any write) and no death value.
    void ResetStomachNum();

    int64_t elapsedSecondsOfStomach() const { return stat_.StoredElapsedSeconds(); }
    double elapsedSecondsDuringForeground() const { return stat_.elapsedSecondsDuringForeground; }

    int stomachNumForDeathDecision = 0;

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
