// LovePoint: the stored, observable love point balance, the game's one currency.
#pragma once

#include <functional>

#include "foundation/subscribe_value.h"
#include "platform/scene/singleton_component.h"

namespace quill {

class LovePoint : public platform::SingletonComponent<LovePoint> {
public:
    int GetLovePointNum() const { return lovePointNum.Value(); }
    // No upper bound but the int's own: a sum past it stays at the largest int rather than wrapping negative.
    void IncreaseLovePointNum(int amount);
    // Never below 0.
    void DecreaseLovePointNum(int value);
    // Stores max(value, 0) and flushes at once; the first subscriber, so a change is saved before anyone
    // hears.
    static void SaveLovePointNum(int value);
    // A new game: a balance of 0, saved like any write.
    void ResetLovePointNum() { lovePointNum.SetValue(0); }
    // For a subscriber that captures nothing that can die before this component.
    void SubscribeActionUnowned(std::function<void(int)> callback) {
        lovePointNum.AddUnownedSubscriber(std::move(callback));
    }
    // A subscriber on other components, dropped once one of them is gone.
    void SubscribeAction(const platform::Owners& owners, std::function<void(int)> callback) {
        lovePointNum.AddSubscriber(owners, std::move(callback));
    }

    SubscribeValue<int> lovePointNum;

protected:
    void OnSingletonCreate() override;
};

}  // namespace quill
