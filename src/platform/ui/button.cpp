// Button clicks.
#include "platform/ui/button.h"

namespace quill::platform {

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace quill::platform
