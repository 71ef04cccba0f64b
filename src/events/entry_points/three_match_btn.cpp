// The three-match button's icons, re-check and dialog.
#include "events/entry_points/three_match_btn.h"

#include "events/entry_points/three_match_event_dialog.h"
#include "garden_ui/header_canvas.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace quill {

using Status = EventStatus::Status;

namespace {

// Shows the three-match button's state through two badges and opens its dialog. UpdateBtnIcon
// reads the event status and shows at most one badge, loading its picture on first use; it runs at
// the start, on a tap, on return to the foreground and regularly while waiting.
void ShowIcon(platform::Image* icon, const char* picture, bool shown) {
    if (!icon) return;
    if (shown && !icon->sprite) {
        // If the load fails, the sprite stays empty: the fallback disc is shown and the next
        // update tries again.
        if (auto sprite = icon->GetWorld().GetResources().LoadSprite(picture)) {
            icon->sprite = std::move(sprite);
            // White and square corners remove the disc's tint and rounding, which would otherwise
            // alter the picture.
            icon->color = platform::Color::White();
            icon->cornerRadius = 0.0f;
        }
    }
    icon->GetObject().SetActive(shown);
}

}  // namespace

void ThreeMatchBtn::OnFirstRun() {
    if (!btn) btn = GetObject().GetComponent<platform::Button>();
    if (btn) btn->onClick.AddListener(*this, [this] { Tap(); });
    UpdateBtnIcon();
}

void ThreeMatchBtn::OnFrame() {
    // Waiting is the one state polled here, so the clock badge goes away soon after the wait ends.
    if (currentStatus != Status::Interval) return;
    btnCheckCountUp += static_cast<float>(GetWorld().Time().deltaTime);
    if (btnCheckCountUp > btnCheckInterval) {
        UpdateBtnIcon();
        btnCheckCountUp = 0.0f;
    }
}

void ThreeMatchBtn::Tap() {
    // Refreshing first keeps the badge in step with the state at the moment the dialog opens.
    UpdateBtnIcon();
    ShowThreeMatchEventDialog();
}

void ThreeMatchBtn::ShowThreeMatchEventDialog() {
    // A second tap in the frame that opened it finds it already there.
    if (threeMatchEventDialog) return;
    PageCanvas* page = PageCanvas::TryInst();
    platform::Object* dialog =
        GetWorld().Scenes().Instantiate(threeMatchEventDialogTemplate, page ? &page->GetObject() : nullptr);
    // Keeping this reference is what blocks a second dialog; once it is empty, a tap can open a
    // new one.
    threeMatchEventDialog = dialog ? dialog->GetComponent<ThreeMatchEventDialog>() : nullptr;
}

void ThreeMatchBtn::UpdateBtnIcon() {
    currentStatus = EventStatus::GetThreeMatchEventStatus();
    ShowIcon(clockIcon.Get(), ClockIconPicture, currentStatus == Status::Interval);
    ShowIcon(adIcon.Get(), AdIconPicture, currentStatus == Status::AdPlay);
}

}  // namespace quill
