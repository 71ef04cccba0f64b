// AdsGiftEventDialog: the offer of another gift for a rewarded advert, with the "mm:ss" wait before the
// next advert may be asked for.
#pragma once

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "services/my_ad_result.h"
#include "services/rewarded_ad_request.h"

namespace quill::platform {
class Button;
class Object;
class TextLabel;
}  // namespace quill::platform

namespace quill {

// Holds the countdown's label; no behaviour of its own.
class AdsGiftEventTimerComponent : public platform::Component {
public:
    platform::TextLabel* text = nullptr;
};

class AdsGiftEventDialog : public platform::Component {
public:
    platform::Ref<platform::Button> playBtn;
    platform::Ref<platform::Button> backBtn;
    platform::Ref<platform::TextLabel> countDownText;
    platform::Ref<platform::Object> timerComponent;
    bool isPlayingCountDown = false;

    void Tap() { PlayAd(); }
    void PlayAd();
    void ReceiveAdResult(MyAdResult result);
    void Close();
    platform::Routine PlayingCountDown(int requiredWaitingSeconds);
    bool IsWaitingForAd() const { return adRequest_.Pending(); }

protected:
    void OnFirstRun() override;
    // Back from the advert's full screen: the spinner goes.
    void OnForeground() override;

private:
    RewardedAdRequest adRequest_;
};

}  // namespace quill
