// GiftEventBtn: the garden's gift button, showing whether the next gift is free, unlocked by an advert, or
// waiting after one; a tap starts the free gift or opens the advert dialog.
#pragma once

#include "events/event_status.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"
#include "platform/scene/template.h"

namespace quill::platform {
class Button;
class Image;
}  // namespace quill::platform

namespace quill {

class AdsGiftEventDialog;

class GiftEventBtn : public platform::SingletonComponent<GiftEventBtn> {
public:
    platform::Ref<platform::Button> btn;
    platform::Ref<platform::Image> clockIcon;
    platform::Ref<platform::Image> adIcon;
    // As of the last icon update: taps are judged by it.
    EventStatus::Status currentStatus = EventStatus::Status::NormalPlay;
    platform::Template adGiftEventDialogTemplate;
    platform::Ref<AdsGiftEventDialog> adGiftEventDialog;

    void Tap();
    void ShowAdGiftDialog();
    void UpdateBtnIcon();

protected:
    // Wires the tap and hides the clock until the first icon update.
    void OnFirstRun() override;
    void OnForeground() override;
};

}  // namespace quill
