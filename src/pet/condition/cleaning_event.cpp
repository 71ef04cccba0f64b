// The cleaning panel and its reward.
#include "pet/condition/cleaning_event.h"

#include "garden_ui/header_canvas.h"
#include "garden_ui/spinner_canvas.h"
#include "pet/condition/dusts.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "progression/love_point.h"
#include "services/event_log.h"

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
    if (platform::Object* panel = Panel()) panel->SetActive(false);
    // Placeholder until the advert layer exists: the interstitial (CLEANING) goes here, with the spinner
    // shown until its result, which is logged before the cleaning completes. The reward never depends on
    // the advert, so the cleaning completes at once meanwhile.
    platform::log::Info("CleaningEvent: no interstitial advert layer in this build; cleaning at once");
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
