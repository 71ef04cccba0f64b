// ScoreDialogReplayBtn: the advert request and what its outcome does.
#include "minigames/threematch/score_dialog_replay_btn.h"

#include <string>

#include "foundation/scene_changer.h"
#include "minigames/threematch/guide_panel.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/time/date_time.h"
#include "platform/ui/button.h"
#include "services/event_log.h"

namespace quill {

// Offers another round in return for a rewarded advert. The first run connects the tap and hides
// the whole object unless the event status is AdPlay. A tap asks for the advert through
// adRequest_, and the answer comes back later in ReceiveAdResult: success records the time and
// loads the three-match scene again, while another result opens the error dialog and leaves the
// player on the score dialog.
void ScoreDialogReplayBtn::OnFirstRun() {
    if (platform::Button* button = playBtn.Get())
        button->onClick.AddListener(*this, [this] { TapPlayBtn(); });
    UpdateBtnStatus(EventStatus::GetThreeMatchEventStatus());
}

void ScoreDialogReplayBtn::UpdateBtnStatus(EventStatus::Status status) {
    GetObject().SetActive(status == EventStatus::Status::AdPlay);
}

void ScoreDialogReplayBtn::PlayAd() {
    adRequest_.Ask(*this, RewardedAdTypeKey::MiniGame,
                   [this](MyAdResult result) { ReceiveAdResult(result); });
}

void ScoreDialogReplayBtn::OnForeground() {
    HideAdSpinner();
}

void ScoreDialogReplayBtn::ReceiveAdResult(MyAdResult result) {
    if (result == MyAdResult::Succeeded) {
        EventStatus::DateTimeOfLastAdsThreeMatchEvent(platform::DateTime::Now(GetWorld().Clock()));
        EventLog::Analytics("ads_three_match_reward_ad");
        SceneChanger::ChangeScene(SceneType::ThreeMatch);
        return;
    }
    GuidePanel* panel = GuidePanel::TryInst();
    ShowAdErrorDialog(*this, panel ? &panel->GetObject() : nullptr);
    // The result's own name goes in front, so different failures are counted as different events.
    EventLog::Analytics(std::string(platform::EnumName(result)) + "_ads_three_match_reward_ad");
}

}  // namespace quill
