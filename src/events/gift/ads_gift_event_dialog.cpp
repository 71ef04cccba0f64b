// The advert gift dialog: its countdown, its advert request and what the answer does.
#include "events/gift/ads_gift_event_dialog.h"

#include <string>

#include "events/count_down_text.h"
#include "events/event_status.h"
#include "events/gift/gift_event.h"
#include "garden_ui/error_dialog.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/time/date_time.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "services/event_log.h"

namespace quill {

// Offers a further gift for an advert, or a count-down while the interval since the last advert
// lasts. The status is read once, when the dialog first runs, and after that the count-down
// routine alone swaps the timer for the play button. A successful advert starts the gift event and
// closes the dialog, while any other answer leaves it open under an error dialog.
void AdsGiftEventDialog::OnFirstRun() {
    if (platform::Button* play = playBtn.Get()) play->onClick.AddListener(*this, [this] { PlayAd(); });
    if (platform::Button* back = backBtn.Get()) back->onClick.AddListener(*this, [this] { Close(); });
    // Only Interval blocks the button. NormalPlay shows it too, and a tap still goes through the
    // advert.
    const bool waiting = EventStatus::GetGiftEventStatus() == EventStatus::Status::Interval;
    if (platform::Object* timer = timerComponent.Get()) timer->SetActive(waiting);
    if (platform::Button* play = playBtn.Get()) play->GetObject().SetActive(!waiting);
    if (waiting) StartRoutine(PlayingCountDown(EventStatus::GetGiftEventAdsIntervalSeconds()));
}

platform::Routine AdsGiftEventDialog::PlayingCountDown(int requiredWaitingSeconds) {
    isPlayingCountDown = true;
    // Runs when the routine finishes or is destroyed early, so the flag can't stay set.
    platform::Defer done{[this] { isPlayingCountDown = false; }};
    double remaining = requiredWaitingSeconds;
    while (true) {
        co_await platform::Wait::Frame();
        remaining -= GetWorld().Time().deltaTime;
        if (platform::TextLabel* label = countDownText.Get()) label->SetText(FormatCountDown(remaining));
        // The wait passed in is cut to whole seconds and may be 0, as with 0.4 seconds left. The
        // first frame then ends the loop and shows the button.
        if (remaining <= 0.0) break;
    }
    if (platform::Object* timer = timerComponent.Get()) timer->SetActive(false);
    if (platform::Button* play = playBtn.Get()) play->GetObject().SetActive(true);
}

void AdsGiftEventDialog::PlayAd() {
    adRequest_.Ask(*this, RewardedAdTypeKey::AdsGift, [this](MyAdResult result) { ReceiveAdResult(result); });
}

void AdsGiftEventDialog::ReceiveAdResult(MyAdResult result) {
    if (result == MyAdResult::Succeeded) {
        // The event stores the advert's time as it starts; without one it is stored here.
        if (GiftEvent* gift = GiftEvent::TryInst())
            gift->Play(true);
        else
            EventStatus::DateTimeOfLastAdsGiftEvent(platform::DateTime::Now(GetWorld().Clock()));
        EventLog::Analytics("ads_gift_reward_ad");
        Close();
        return;
    }
    ShowAdErrorDialog(*this, &GetObject());
    // The result's name goes in front, so each kind of failure is logged as its own event.
    EventLog::Analytics(std::string(platform::EnumName(result)) + "_ads_gift_reward_ad");
}

void AdsGiftEventDialog::Close() {
    platform::Destroy(&GetObject());
}

void AdsGiftEventDialog::OnForeground() {
    HideAdSpinner();
}

}  // namespace quill
