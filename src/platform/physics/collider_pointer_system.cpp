// Pointer-on-collider events: hover, press and release tracking of the primary pointer.
#include "platform/physics/collider_pointer_system.h"

#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/physics_2d.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_event_system.h"

namespace quill::platform {

namespace {

using Hook = void (ColliderPointerHandler::*)();

// Turns the state of the primary pointer into calls on the components of the object it is over.
// Each update drops remembered objects that are gone, then handles a press, the hover and a
// release in that order, so a press and release seen in one frame still give down before up. The
// hovered and pressed targets last between frames, and each is changed before the handlers hear of
// it, so a handler that asks the system sees the new state.
void Send(Object* object, Hook hook) {
    if (!object) return;
    // A snapshot: handlers may add, disable or destroy components while they run.
    std::vector<Component*> components;
    for (const auto& c : object->Components()) components.push_back(c.get());
    for (Component* c : components) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<ColliderPointerHandler*>(c)) (handler->*hook)();
    }
}

}  // namespace

void ColliderPointerSystem::Update(World& world) {
    // Targets belong to one world, so a switch drops them without sending exit or up events.
    if (world_ != &world) {
        world_ = &world;
        hovered_ = pressed_ = Target{};
        blockedPress_ = false;
    }
    // Has to come before the first send, which follows the stored pointers.
    ForgetDead(world);
    const Input& input = world.GetInput();

    if (input.GetMouseButtonDown()) {
        // A predicate, when set, replaces the UI hit test rather than adding to it.
        blockedPress_ = blocked_ ? blocked_() : UiEventSystem::Of(world).TakesPressAt(input.PressPosition());
        if (!blockedPress_) {
            Target target = UnderPointer(world, /*atPressPosition=*/true);
            MoveOver(target);
            pressed_ = target;
            Send(pressed_.object, &ColliderPointerHandler::OnPointerDownOnCollider);
        }
    }
    // Hover needs a ray each frame only where a pointer can rest somewhere (a mouse), while a touch is
    // on, or to see what is hovered go; a touch screen at rest has nothing to hover.
    const bool pointerMoved = input.MousePosition() != lastHoverAt_;
    if (input.HasMouse() || pointerMoved || input.GetMouseButton() || input.GetMouseButtonDown() ||
        input.GetMouseButtonUp() || hovered_.object) {
        lastHoverAt_ = input.MousePosition();
        // While a press is blocked the empty target makes the hovered object get its exit, already
        // in the frame of the press.
        MoveOver(blockedPress_ ? Target{} : UnderPointer(world, /*atPressPosition=*/false));
    }

    if (input.GetMouseButtonUp()) {
        Target released = pressed_;
        pressed_ = Target{};
        blockedPress_ = false;
        Send(released.object, &ColliderPointerHandler::OnPointerUpOnCollider);
        // The hover was brought up to date above, so a press on one object that is released over
        // another gives the first only its up event.
        if (released.object && released == hovered_)
            Send(released.object, &ColliderPointerHandler::OnPointerUpAsButtonOnCollider);
    }
}

ColliderPointerSystem::Target ColliderPointerSystem::UnderPointer(World& world, bool atPressPosition) const {
    Camera* camera = Camera::Main();
    const DisplaySettings& display = world.Display();
    // The screen mapping divides by the window size, so a window without area has nothing under
    // the pointer.
    if (!camera || display.windowWidth <= 0 || display.windowHeight <= 0) return {};
    const Input& input = world.GetInput();
    glm::vec2 screen = atPressPosition ? input.PressPosition() : input.MousePosition();
    Ray ray = camera->ScreenPointToRay(
        screen, glm::vec2(static_cast<float>(display.windowWidth), static_cast<float>(display.windowHeight)));

    RaycastHit hit3d;
    bool has3d = Physics::Raycast(ray, camera->farClip, camera->cullingMask, &hit3d);
    RaycastHit2D hit2d = Physics2D::GetRayIntersection(ray, camera->farClip, camera->cullingMask);
    Object* object = nullptr;
    // Both distances run along the same normalized ray and compare directly; at a tie the 3D
    // collider wins.
    if (has3d && (!hit2d || hit3d.distance <= hit2d.distance)) {
        object = hit3d.object;
    } else if (hit2d) {
        object = hit2d.object;
    }
    return object ? Target{object, object->Id()} : Target{};
}

void ColliderPointerSystem::ForgetDead(World& world) {
    if (!hovered_.object && !pressed_.object) return;
    // Pointers are compared, never followed, until the id is found alive.
    auto alive = [&world](const Target& t) {
        Object* o = world.Scenes().FindObjectById(t.id);
        return o && o == t.object && !o->IsDestroyed();
    };
    // Cleared without an exit event, since the object that would receive it is gone.
    if (hovered_.object && !alive(hovered_)) hovered_ = Target{};
    if (pressed_.object && !alive(pressed_)) pressed_ = Target{};
}

void ColliderPointerSystem::MoveOver(const Target& now) {
    // Resting on one object sends nothing after its first enter.
    if (now == hovered_) return;
    Target left = hovered_;
    hovered_ = now;
    Send(left.object, &ColliderPointerHandler::OnPointerExitCollider);
    Send(now.object, &ColliderPointerHandler::OnPointerEnterCollider);
}

}  // namespace quill::platform
