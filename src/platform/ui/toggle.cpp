// Toggle state and checkmark.
#include "platform/ui/toggle.h"

#include "platform/scene/object.h"

namespace quill::platform {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    // Comes after the state and checkmark are updated, so a listener that calls IsOn() sees the
    // new value.
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheckmark();
}

void Toggle::OnUiClick(const UiPointerEvent&) {
    // Only clicks are held back here; SetIsOn() from code works on a disabled toggle too.
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (checkmark && checkmark->ActiveSelf() != isOn_) checkmark->SetActive(isOn_);
}

}  // namespace quill::platform
