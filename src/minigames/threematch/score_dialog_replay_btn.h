// ScoreDialogReplayBtn: another round after a rewarded advert, offered only when the game's state asks
// for an advert.
#pragma once

#include "events/event_status.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "services/my_ad_result.h"
#include "services/rewarded_ad_request.h"

namespace quill::platform {
class Button;
}

namespace quill {

class ScoreDialogReplayBtn : public platform::Component {
public:
    platform::Ref<platform::Button> playBtn;

    // Hidden unless the state is AdPlay.
    void UpdateBtnStatus(EventStatus::Status status);
    void TapPlayBtn() { PlayAd(); }
    void PlayAd();
    void ReceiveAdResult(MyAdResult result);

protected:
    void OnFirstRun() override;
    // Back from the advert's full screen: the spinner goes.
    void OnForeground() override;

private:
    RewardedAdRequest adRequest_;
};

}  // namespace quill
