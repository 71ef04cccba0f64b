// The gift button's icons and tap.
#include "events/gift/gift_event_btn.h"

#include "events/gift/ads_gift_event_dialog.h"
#include "events/gift/gift_event.h"
#include "garden_ui/header_canvas.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace quill {

// Refreshing the icons and handling a tap share one cached status. UpdateBtnIcon reads it from
// EventStatus, on each return to the foreground among other times, and Tap branches on that copy
// without asking again, so a change in between counts only after another UpdateBtnIcon call.
void GiftEventBtn::OnFirstRun() {
    if (platform::Button* b = btn.Get()) b->onClick.AddListener(*this, [this] { Tap(); });
    if (platform::Image* clock = clockIcon.Get()) clock->GetObject().SetActive(false);
}

void GiftEventBtn::OnForeground() {
    UpdateBtnIcon();
}

void GiftEventBtn::UpdateBtnIcon() {
    currentStatus = EventStatus::GetGiftEventStatus();
    if (platform::Image* clock = clockIcon.Get())
        clock->GetObject().SetActive(currentStatus == EventStatus::Status::Interval);
    if (platform::Image* ad = adIcon.Get())
        ad->GetObject().SetActive(currentStatus == EventStatus::Status::AdPlay);
}

void GiftEventBtn::Tap() {
    // Every other status, Interval included, falls through to the advert dialog, so a tap while
    // the clock shows opens it too.
    if (currentStatus == EventStatus::Status::NormalPlay) {
        if (GiftEvent* gift = GiftEvent::TryInst()) gift->Play(false);
        return;
    }
    ShowAdGiftDialog();
}

void GiftEventBtn::ShowAdGiftDialog() {
    // One offer at a time.
    if (adGiftEventDialog || !adGiftEventDialogTemplate.build) return;
    // Without a page canvas to hang the dialog under, nothing opens and the reference stays empty,
    // so a later tap can try again.
    PageCanvas* page = PageCanvas::TryInst();
    if (!page) return;
    platform::Object* dialog = GetWorld().Scenes().Instantiate(adGiftEventDialogTemplate, &page->GetObject());
    // This reference is what the check at the top tests to keep a second dialog from opening.
    adGiftEventDialog = dialog->GetComponent<AdsGiftEventDialog>();
}

}  // namespace quill
