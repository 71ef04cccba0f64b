// ScoreDialogReplayBtn: another round after a rewarded advert, offered only when the game's state asks
// for an advert.
#pragma once

#include "events/event_status.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/sdk/rewarded_adverts.h"

namespace quill::platform {
class Button;
}

namespace quill {

class ScoreDialogReplayBtn : public platform::Component {
public:
    static constexpr const char* AdvertSlot = "MiniGame";

    platform::Ref<platform::Button> playBtn;

    // Hidden unless the state is AdPlay.
    void UpdateBtnStatus(EventStatus::Status status);
    void TapPlayBtn() { PlayAd(); }
    void PlayAd();
    void ReceiveAdResult(platform::RewardedAdvertOutcome result);

    // The advert result's name as the analytics events carry it ("Succeeded", "FailedToLoad", ...).
    static const char* AdResultName(platform::RewardedAdvertOutcome result);

protected:
    void OnFirstRun() override;
    // Back from the advert's full screen: the spinner goes.
    void OnForeground() override;

private:
    bool waitingForAdvert_ = false;
};

}  // namespace quill
