// Interactable state and state tints.
#include "platform/ui/selectable.h"

#include "platform/scene/object.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/ui_event_system.h"

namespace quill::platform {

// Decides whether a widget reacts and tints its image to match. IsInteractable() climbs from the
// object through its parents, and one active panel group that is not interactable is enough to
// refuse. CurrentState() asks that first, so a disabled widget never shows as pressed, and
// RefreshTint() turns the state into a colour, or does nothing without an Image.
bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Object* o = &GetObject(); o; o = o->Parent()) {
        const PanelGroup* g = o->GetComponent<PanelGroup>();
        if (g && g->IsActiveAndEnabled() && !g->interactable) return false;
    }
    return true;
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    const UiEventSystem& events = UiEventSystem::Of(GetWorld());
    // Sliding off the widget returns it to Normal even while it remains the pressed object.
    if (events.PressedObject() == &GetObject() && events.PressedObjectUnderPointer()) return State::Pressed;
    return State::Normal;
}

Image* Selectable::TargetGraphic() const {
    return targetGraphic ? targetGraphic : GetObject().GetComponent<Image>();
}

void Selectable::RefreshTint() {
    Image* image = TargetGraphic();
    if (!image) return;
    switch (CurrentState()) {
        case State::Normal:
            image->SetStateTint(colors.normalColor);
            break;
        case State::Pressed:
            image->SetStateTint(colors.pressedColor);
            break;
        case State::Disabled:
            image->SetStateTint(colors.disabledColor);
            break;
    }
}

}  // namespace quill::platform
