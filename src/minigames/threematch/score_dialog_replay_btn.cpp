// ScoreDialogReplayBtn: the advert request and what its outcome does.
#include "minigames/threematch/score_dialog_replay_btn.h"

#include <string>

#include "foundation/scene_changer.h"
#include "garden_ui/spinner_canvas.h"
#include "minigames/threematch/guide_panel.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/time/date_time.h"
#include "platform/ui/button.h"
#include "services/event_log.h"
#include "services/rewarded_ad_loader.h"

namespace quill {

void ScoreDialogReplayBtn::OnFirstRun() {
    if (platform::Button* button = playBtn.Get())
        button->onClick.AddListener(*this, [this] { TapPlayBtn(); });
    UpdateBtnStatus(EventStatus::GetThreeMatchEventStatus());
}

void ScoreDialogReplayBtn::UpdateBtnStatus(EventStatus::Status status) {
    GetObject().SetActive(status == EventStatus::Status::AdPlay);
}

void ScoreDialogReplayBtn::PlayAd() {
    // One request at a time: a second tap while the first is out would pay for one advert twice.
    if (adCompleteSubscription_ != 0) return;
    RewardedAdLoader* loader = RewardedAdLoader::Inst();
    if (!loader) return;
    if (SpinnerCanvas* spinner = SpinnerCanvas::TryInst()) spinner->Show();
    // Owner-scoped: the answer may come after this dialog has gone with its scene.
    adCompleteSubscription_ =
        loader->OnAdCompleteHandler.Add(*this, [this](MyAdResult result) { ReceiveAdResult(result); });
    loader->ShowRewardedAd(RewardedAdTypeKey::MiniGame);
}

void ScoreDialogReplayBtn::OnForeground() {
    if (SpinnerCanvas* spinner = SpinnerCanvas::TryInst()) spinner->Hide();
}

void ScoreDialogReplayBtn::ReceiveAdResult(MyAdResult result) {
    if (SpinnerCanvas* spinner = SpinnerCanvas::TryInst()) spinner->Hide();
    if (RewardedAdLoader* loader = RewardedAdLoader::TryInst())
        loader->OnAdCompleteHandler.Remove(adCompleteSubscription_);
    adCompleteSubscription_ = 0;
    if (result == MyAdResult::Succeeded) {
        EventStatus::DateTimeOfLastAdsThreeMatchEvent(platform::DateTime::Now(GetWorld().Clock()));
        EventLog::Analytics("ads_three_match_reward_ad");
        SceneChanger::ChangeScene(SceneType::ThreeMatch);
        return;
    }
    if (const platform::Template* error = GetWorld().GetResources().LoadTemplate("ErrorDialog")) {
        GuidePanel* panel = GuidePanel::TryInst();
        GetWorld().Scenes().Instantiate(*error, panel ? &panel->GetObject() : nullptr);
    }
    EventLog::Analytics(std::string(platform::EnumName(result)) + "_ads_three_match_reward_ad");
}

}  // namespace quill
