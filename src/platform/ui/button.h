// Button: a click on release over the same button that took the press.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_pointer_handler.h"

namespace quill::platform {

class Button : public Selectable, public UiPointerHandler {
public:
    UiEvent<> onClick;

    // Clicks from code (and automation) as a tap would: nothing while not interactable.
    void Click();

    void OnUiClick(const UiPointerEvent&) override { Click(); }
};

}  // namespace quill::platform
