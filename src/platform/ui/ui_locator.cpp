// Named-object lookup on the UI and input focus for scripts.
#include "platform/ui/ui_locator.h"

#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_node.h"

namespace quill::platform {

std::optional<glm::vec2> LocateUiObject(World& world, const std::string& name) {
    const DisplaySettings& d = world.Display();
    UiRect window{glm::vec2(0.0f),
                  glm::vec2(static_cast<float>(d.windowWidth), static_cast<float>(d.windowHeight))};
    std::optional<glm::vec2> found;
    world.Scenes().ForEachObject(
        [&](Object& o) {
            if (found || o.Name() != name) return;
            std::optional<UiNode> node = UiNodeOf(o);
            if (!node) return;
            glm::vec2 centre = node->geometry.WindowCenter();
            if (window.Contains(centre) && node->clip.Contains(centre)) found = centre;
        },
        /*includeInactive=*/false);
    return found;
}

bool FocusFirstInputField(World& world) {
    UiEventSystem& events = UiEventSystem::Of(world);
    if (events.FocusedInputField()) return true;
    for (InputField* field : world.Scenes().FindComponents<InputField>()) {
        if (!field->IsActiveAndEnabled() || !field->IsInteractable()) continue;
        field->ActivateInputField();
        if (field->IsFocused()) return true;
    }
    return false;
}

}  // namespace quill::platform
