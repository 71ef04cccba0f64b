// FullScreenAdLoader: what the interstitial and the rewarded loader share: the show routine with its wait
// for a late load, the time-out count-down and the one completion every subscriber hears.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/device/reachability.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/multicast.h"
#include "platform/scene/singleton_component.h"
#include "platform/scene/world.h"
#include "services/my_ad_result.h"

namespace quill {

// T is the loader itself; Key names the slot a request is for.
template <typename T, typename Key>
class FullScreenAdLoader : public platform::SingletonComponent<T> {
public:
    bool inAdProcess = false;
    bool timeOutCountDownIsCompleted = false;
    int32_t timeOutDuration = 4;
    MyAdResult myAdResult = MyAdResult::Empty;
    // Subscribe before asking, unsubscribe in the handler.
    platform::Multicast<MyAdResult> OnAdCompleteHandler;

    bool TimeOutCountDownIsRunning() const { return timeOutCountDown_.IsRunning(); }

protected:
    // The slot's advert can be shown now.
    virtual bool CanShowSlot(Key key) const = 0;
    virtual void LoadSlot(Key key) = 0;
    virtual void PresentSlot(Key key) = 0;
    // Marks `key` as the request in progress.
    virtual void BeginProcess(Key) {}
    // Step 2 of a completion: the loader's reload of the slot it was busy with.
    virtual void ReloadAfterCompletion() = 0;

    static bool NoNetwork(platform::World& world) {
        const auto* reachability = world.TryGet<platform::Reachability>();
        return reachability && reachability->Current() == platform::NetworkReachability::NotReachable;
    }

    void CompleteAdCore(MyAdResult result) {
        OnAdCompleteHandler.Invoke(result);
        ReloadAfterCompletion();
        // Also ends a request this one cut short, and the start-up wait for the SDK.
        this->StopAllRoutines();
        inAdProcess = false;
    }

    platform::Routine ShowRoutine(Key key) {
        if (NoNetwork(this->GetWorld())) {
            static_cast<T*>(this)->CompleteAd(MyAdResult::NoInternet);
            co_return;
        }
        // The caller already subscribed: it hears the result of the request in progress.
        if (inAdProcess) co_return;
        inAdProcess = true;
        BeginProcess(key);
        if (!CanShowSlot(key)) {
            // Stopped while waiting (the loader is going): nothing is in process any more.
            platform::Defer notInProcess([this] { inAdProcess = false; });
            LoadSlot(key);
            timeOutCountDown_ = this->StartRoutine(TimeOutCountDown());
            co_await platform::Wait::UntilLocal([this] { return timeOutCountDownIsCompleted; });
            notInProcess.Dismiss();
        }
        this->StopRoutine(timeOutCountDown_);
        if (CanShowSlot(key)) {
            // The result comes later, from the advert's closed or failed-to-present event.
            PresentSlot(key);
            co_await platform::Wait::Frame();
            co_return;
        }
        myAdResult = MyAdResult::FailedToLoad;
        static_cast<T*>(this)->CompleteAd(MyAdResult::FailedToLoad);
    }

    // Runs to its end even when the advert arrives earlier.
    platform::Routine TimeOutCountDown() {
        timeOutCountDownIsCompleted = false;
        double remaining = timeOutDuration;
        while (true) {
            co_await platform::Wait::Frame();
            remaining -= this->GetWorld().Time().deltaTime;
            if (remaining <= platform::RoutineScheduler::Tolerance) {
                timeOutCountDownIsCompleted = true;
                co_return;
            }
        }
    }

    platform::RoutineHandle timeOutCountDown_;
};

}  // namespace quill
