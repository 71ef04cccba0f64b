// Toggle: an on/off switch flipped by a click, showing its checkmark while on.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_pointer_handler.h"

namespace quill::platform {

class Object;

class Toggle : public Selectable, public UiPointerHandler {
public:
    Object* checkmark = nullptr;  // active while on; a child, usually
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Notifies only on a change.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnUiClick(const UiPointerEvent&) override;

protected:
    void OnEnable() override;

private:
    void ShowCheckmark();
    bool isOn_ = false;
};

}  // namespace quill::platform
