// The three-match entry dialog: what it offers for each state, the free play and the advert.
#include "events/entry_points/three_match_event_dialog.h"

#include <string>

#include "events/count_down_text.h"
#include "events/event_status.h"
#include "foundation/scene_changer.h"
#include "garden_ui/error_dialog.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/time/date_time.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "services/event_log.h"

namespace quill {

using Status = EventStatus::Status;

// Offers one choice for the status read from EventStatus as the dialog first runs: the free
// button, the advert button or a timer. A free tap and a successful advert each store their own
// date-time, open the three-match scene and close the dialog. A failed advert stores nothing. The
// count-down runs as a routine and swaps the timer for the advert button at its end, without
// reading the status again.
void ThreeMatchEventDialog::OnFirstRun() {
    if (adsPlayBtn) adsPlayBtn->onClick.AddListener(*this, [this] { AdsPlayTap(); });
    if (playBtn) playBtn->onClick.AddListener(*this, [this] { PlayTap(); });
    if (backBtn) backBtn->onClick.AddListener(*this, [this] { Close(); });
    switch (EventStatus::GetThreeMatchEventStatus()) {
        case Status::NormalPlay:
            ShowOnly(playBtn ? &playBtn->GetObject() : nullptr);
            break;
        case Status::AdPlay:
            ShowOnly(adsPlayBtn ? &adsPlayBtn->GetObject() : nullptr);
            break;
        case Status::Interval:
            ShowOnly(timerComponent.Get());
            // The three-match interval is 0 seconds, so this case needs an advert time later than
            // now. With one stored 30 seconds ahead, the time since is -30, and 0 - (-30) gives a
            // wait of 30 seconds.
            StartRoutine(PlayingCountDown(EventStatus::GetThreeMatchEventAdsIntervalSeconds()));
            break;
    }
}

void ThreeMatchEventDialog::ShowOnly(platform::Object* shown) {
    for (platform::Object* o : {playBtn ? &playBtn->GetObject() : nullptr,
                                adsPlayBtn ? &adsPlayBtn->GetObject() : nullptr, timerComponent.Get()}) {
        // Null entries are skipped before the comparison, so a null argument hides every part that
        // exists.
        if (o) o->SetActive(o == shown);
    }
}

void ThreeMatchEventDialog::OnForeground() {
    HideAdSpinner();
}

void ThreeMatchEventDialog::PlayTap() {
    EventStatus::DateTimeOfLastThreeMatchEvent(platform::DateTime::Now(GetWorld().Clock()));
    SceneChanger::ChangeScene(SceneType::ThreeMatch);
    Close();
}

void ThreeMatchEventDialog::PlayAd() {
    adRequest_.Ask(*this, RewardedAdTypeKey::MiniGame,
                   [this](MyAdResult result) { ReceiveAdResult(result); });
}

void ThreeMatchEventDialog::ReceiveAdResult(MyAdResult result) {
    if (result == MyAdResult::Succeeded) {
        EventStatus::DateTimeOfLastAdsThreeMatchEvent(platform::DateTime::Now(GetWorld().Clock()));
        EventLog::Analytics("ads_three_match_reward_ad");
        SceneChanger::ChangeScene(SceneType::ThreeMatch);
        Close();
        return;
    }
    // Over this dialog, which stays open for another try.
    ShowAdErrorDialog(*this, &GetObject());
    EventLog::Analytics(std::string(platform::EnumName(result)) + "_ads_three_match_reward_ad");
}

void ThreeMatchEventDialog::Close() {
    platform::Destroy(&GetObject());
}

platform::Routine ThreeMatchEventDialog::PlayingCountDown(int requiredWaitingSeconds) {
    isPlayingCountDown = true;
    // Clears the flag when the routine ends, even if it is destroyed while waiting for a frame.
    platform::Defer stopped{[this] { isPlayingCountDown = false; }};
    double remaining = requiredWaitingSeconds;
    if (countDownText) countDownText->SetText(FormatCountDown(remaining));
    while (true) {
        co_await platform::Wait::Frame();
        remaining -= GetWorld().Time().deltaTime;
        if (countDownText) countDownText->SetText(FormatCountDown(remaining));
        // The tolerance lets a tiny remainder left by summing frame times end the wait, where an
        // exact test would take another frame.
        if (remaining <= platform::RoutineScheduler::Tolerance) break;
    }
    ShowOnly(adsPlayBtn ? &adsPlayBtn->GetObject() : nullptr);
}

}  // namespace quill
