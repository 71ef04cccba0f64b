// Named-object lookup on the UI and input focus for scripts.
#include "platform/ui/ui_locator.h"

#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_node.h"

namespace quill::platform {

namespace {

// A 3D object is tapped where a finger would touch it: its enabled collider's centre, seen by the main
// camera, when that lies in front of the camera and on the window.
std::optional<glm::vec2> ProjectCollider(Object& o, const UiRect& window) {
    Collider* collider = o.GetComponentInChildren<Collider>();
    Camera* camera = Camera::Main();
    if (!collider || !collider->Enabled() || !camera) return std::nullopt;
    glm::vec3 centre = collider->GetTransform().Position();
    if (auto* box = dynamic_cast<BoxCollider*>(collider))
        centre = box->GetTransform().TransformPoint(box->center);
    const glm::vec3 p = camera->WorldToScreenPoint(centre, window.Size());
    const glm::vec2 at(p.x, p.y);
    if (p.z <= 0.0f || !window.Contains(at)) return std::nullopt;
    return at;
}

}  // namespace

std::optional<glm::vec2> LocateUiObject(World& world, const std::string& name) {
    const DisplaySettings& d = world.Display();
    UiRect window{glm::vec2(0.0f),
                  glm::vec2(static_cast<float>(d.windowWidth), static_cast<float>(d.windowHeight))};
    std::optional<glm::vec2> found;
    world.Scenes().ForEachObject(
        [&](Object& o) {
            if (found || o.Name() != name) return;
            std::optional<UiNode> node = UiNodeOf(o);
            if (!node) {
                found = ProjectCollider(o, window);
                return;
            }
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
