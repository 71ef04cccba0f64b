// ThreeMatchEventDialog: the entry dialog of the three-match game: a free play, a play after a rewarded
// advert, or the count-down to the next one.
#pragma once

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

class ThreeMatchEventDialog : public platform::Component {
public:
    static constexpr const char* ThreeMatchEventDialogName = "ThreeMatchEventDialog";

    platform::Ref<platform::Button> adsPlayBtn;
    platform::Ref<platform::Button> playBtn;
    platform::Ref<platform::Button> backBtn;
    platform::Ref<platform::TextLabel> countDownText;
    platform::Ref<platform::Object> timerComponent;
    bool isPlayingCountDown = false;

    // The free play: its time is stored, then the game opens.
    void PlayTap();
    void AdsPlayTap() { PlayAd(); }
    // One request at a time; the spinner shows until the answer.
    void PlayAd();
    void ReceiveAdResult(MyAdResult result);
    void Close();
    // Counts down in whole seconds as "mm:ss", then offers the advert.
    platform::Routine PlayingCountDown(int requiredWaitingSeconds);
    bool IsWaitingForAd() const { return adRequest_.Pending(); }

protected:
    void OnFirstRun() override;
    // Back from the advert's full screen: the spinner goes.
    void OnForeground() override;

private:
    void ShowOnly(platform::Object* shown);
    RewardedAdRequest adRequest_;
};

}  // namespace quill
