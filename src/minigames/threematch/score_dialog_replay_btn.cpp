// ScoreDialogReplayBtn: the advert request and what its outcome does.
#include "minigames/threematch/score_dialog_replay_btn.h"

#include <memory>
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

namespace quill {

using platform::RewardedAdvertOutcome;

const char* ScoreDialogReplayBtn::AdResultName(RewardedAdvertOutcome result) {
    switch (result) {
        case RewardedAdvertOutcome::Watched:
            return "Succeeded";
        case RewardedAdvertOutcome::NoInternet:
            return "NoInternet";
        case RewardedAdvertOutcome::FailedToLoad:
            return "FailedToLoad";
        case RewardedAdvertOutcome::FailedToShow:
            return "FailedToShow";
    }
    return "Empty";
}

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
    if (waitingForAdvert_) return;
    platform::World& world = GetWorld();
    platform::RewardedAdverts* adverts = world.TryGet<platform::RewardedAdverts>();
    if (!adverts)
        adverts = &world.Set<platform::RewardedAdverts>(std::make_unique<platform::StandInRewardedAdverts>());
    waitingForAdvert_ = true;
    if (SpinnerCanvas* spinner = SpinnerCanvas::TryInst()) spinner->Show();
    // The answer may come frames later, after this dialog has gone with its scene.
    platform::Ref<ScoreDialogReplayBtn> self = this;
    adverts->Show(AdvertSlot, [self](RewardedAdvertOutcome result) {
        if (ScoreDialogReplayBtn* button = self.Get()) button->ReceiveAdResult(result);
    });
}

void ScoreDialogReplayBtn::OnForeground() {
    if (SpinnerCanvas* spinner = SpinnerCanvas::TryInst()) spinner->Hide();
}

void ScoreDialogReplayBtn::ReceiveAdResult(RewardedAdvertOutcome result) {
    waitingForAdvert_ = false;
    if (SpinnerCanvas* spinner = SpinnerCanvas::TryInst()) spinner->Hide();
    if (result == RewardedAdvertOutcome::Watched) {
        EventStatus::DateTimeOfLastAdsThreeMatchEvent(platform::DateTime::Now(GetWorld().Clock()));
        EventLog::Analytics("ads_three_match_reward_ad");
        SceneChanger::ChangeScene(SceneType::ThreeMatch);
        return;
    }
    if (const platform::Template* error = GetWorld().GetResources().LoadTemplate("ErrorDialog")) {
        GuidePanel* panel = GuidePanel::TryInst();
        GetWorld().Scenes().Instantiate(*error, panel ? &panel->GetObject() : nullptr);
    }
    EventLog::Analytics(std::string(AdResultName(result)) + "_ads_three_match_reward_ad");
}

}  // namespace quill
