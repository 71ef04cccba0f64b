// The cleaning panel and its reward.
#include "pet/condition/cleaning_event.h"

#include <string>

#include "garden_ui/header_canvas.h"
#include "garden_ui/spinner_canvas.h"
#include "pet/condition/dusts.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "progression/love_point.h"
#include "services/event_log.h"
#include "services/interstitial_ad_loader.h"

namespace quill {

platform::Object* CleaningEvent::Panel() const {
    const auto& children = GetObject().Children();
    return children.empty() ? nullptr : children.front().get();
}

bool CleaningEvent::IsPanelShown() const {
    platform::Object* panel = Panel();
    return panel && panel->ActiveSelf();
}

void CleaningEvent::OnFirstRun() {
    if (platform::Object* panel = Panel()) panel->SetActive(false);
    if (platform::Button* b = cleaningBtn.Get()) b->onClick.AddListener(*this, [this] { EventStart(); });
}

void CleaningEvent::OnForeground() {
    if (SpinnerCanvas* spinner = SpinnerCanvas::TryInst()) spinner->Hide();
}

void CleaningEvent::ShowMessagePanel() {
    if (HeaderCanvas* header = HeaderCanvas::TryInst()) header->Hide();
    if (platform::Object* panel = Panel()) panel->SetActive(true);
}

void CleaningEvent::EventStart() {
    // One advert at a time: a second tap while it is out would pay the reward twice.
    if (adCompleteSubscription_ != 0) return;
    if (platform::Object* panel = Panel()) panel->SetActive(false);
    InterstitialAdLoader* loader = InterstitialAdLoader::TryInst();
    if (!loader) {
        platform::log::Warn("CleaningEvent: no interstitial advert loader; cleaning without the advert");
        CompleteCleaning();
        return;
    }
    if (SpinnerCanvas* spinner = SpinnerCanvas::TryInst()) spinner->Show();
    // Owner-scoped: the answer may come after the garden has gone.
    adCompleteSubscription_ =
        loader->OnAdCompleteHandler.Add(*this, [this](MyAdResult result) { ReceiveAdResult(result); });
    loader->ShowInterstitialAd(InterstitialAdTypeKey::CLEANING);
}

void CleaningEvent::ReceiveAdResult(MyAdResult result) {
    if (SpinnerCanvas* spinner = SpinnerCanvas::TryInst()) spinner->Hide();
    if (InterstitialAdLoader* loader = InterstitialAdLoader::TryInst())
        loader->OnAdCompleteHandler.Remove(adCompleteSubscription_);
    adCompleteSubscription_ = 0;
    if (result == MyAdResult::Succeeded) {
        EventLog::Analytics("cleaning_event_interstitial_ad");
    } else {
        EventLog::Analytics(std::string(platform::EnumName(result)) + "_cleaning_event_interstitial_ad");
    }
    CompleteCleaning();
}

void CleaningEvent::CompleteCleaning() {
    if (Dusts* dusts = Dusts::TryInst()) dusts->RemoveDusts();
    if (platform::Object* panel = Panel()) panel->SetActive(false);
    if (HeaderCanvas* header = HeaderCanvas::TryInst()) header->Show();
    if (LovePoint* love = LovePoint::TryInst()) love->IncreaseLovePointNum(RewardLovePoint);
    EventLog::Analytics("cleaning_ad");
}

}  // namespace quill
