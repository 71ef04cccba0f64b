// ThreeMatchBtn: the garden button of the three-match game; its icons say whether the next play is free,
// needs an advert or must wait, and a tap opens the entry dialog.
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

class ThreeMatchEventDialog;

class ThreeMatchBtn : public platform::SingletonComponent<ThreeMatchBtn> {
public:
    // The icons' pictures load the first time each shows: most visits show neither.
    static constexpr const char* ClockIconPicture = "Images/ClockIcon";
    static constexpr const char* AdIconPicture = "Images/AdIcon";

    platform::Ref<platform::Button> btn;
    platform::Ref<platform::Image> clockIcon;
    platform::Ref<platform::Image> adIcon;
    EventStatus::Status currentStatus = EventStatus::Status::NormalPlay;
    platform::Template threeMatchEventDialogTemplate;
    platform::Ref<ThreeMatchEventDialog> threeMatchEventDialog;
    float btnCheckCountUp = 0.0f;
    float btnCheckInterval = 3.0f;

    // The state afresh, then the dialog.
    void Tap();
    // Under PageCanvas; one at a time.
    void ShowThreeMatchEventDialog();
    // Interval: the clock; AdPlay: the advert icon; NormalPlay: neither.
    void UpdateBtnIcon();

protected:
    void OnFirstRun() override;
    // Only while waiting: the state is read again every btnCheckInterval seconds.
    void OnFrame() override;
    void OnForeground() override { UpdateBtnIcon(); }
};

}  // namespace quill
