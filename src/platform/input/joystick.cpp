// On-screen joystick tracking, dead zone and floating base.
#include "platform/input/joystick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/scene/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_node.h"

namespace quill::platform {

// Turns presses and drags on a UI area into a two-axis value. A press or drag goes through Track,
// which converts the window position into the ring's local space, moves the handle and stores the
// axes in input_. A floating stick first shifts its ring under the press and keeps the old place
// in restPosition_ until Release, which also runs on disable, puts it back.
Object* Joystick::Base() const {
    return base ? base : &GetObject();
}

void Joystick::OnUiPointerDown(const UiPointerEvent& e) {
    held_ = true;
    if (floating) MoveBaseTo(e.position);
    Track(e.position);
}

void Joystick::OnUiDrag(const UiPointerEvent& e) {
    if (held_) Track(e.position);
}

void Joystick::OnUiPointerUp(const UiPointerEvent&) {
    Release();
}

void Joystick::MoveBaseTo(glm::vec2 window) {
    Object* ring = Base();
    RectTransform* rt = ring->GetComponent<RectTransform>();
    if (ring == &GetObject() || !rt || !ring->Parent()) return;
    std::optional<UiNode> area = UiNodeOf(*ring->Parent());
    if (!area) return;
    std::optional<glm::vec2> local = area->geometry.WindowToLocal(window);
    if (!local) return;
    // Saved only if empty, so a second press before release cannot overwrite the rest place with a
    // moved one.
    if (!restPosition_) restPosition_ = rt->anchoredPosition;
    glm::vec2 centre =
        rt->RectIn(area->geometry.rect).Center() + glm::vec2(ring->GetTransform().LocalPosition());
    rt->anchoredPosition += *local - centre;
}

void Joystick::Track(glm::vec2 window) {
    std::optional<UiNode> ring = UiNodeOf(*Base());
    if (!ring) return;
    std::optional<glm::vec2> local = ring->geometry.WindowToLocal(window);
    const UiRect& r = ring->geometry.rect;
    float radius = std::min(r.Size().x, r.Size().y) * 0.5f * std::max(handleRange, 0.0f);
    if (!local || radius <= 0.0f) return;
    glm::vec2 raw = (*local - r.Center()) / radius;
    float length = glm::length(raw);
    if (length > 1.0f) {
        raw /= length;
        length = 1.0f;
    }
    SetHandle(raw * radius);
    float dz = std::clamp(deadZone, 0.0f, 0.99f);
    // Rescaling makes the output start at 0 at the dead zone's edge: with dz 0.1, a length of 0.55
    // gives 0.45 / 0.9 = 0.5. A zero length always takes the first branch, so it is never a
    // divisor.
    input_ = length <= dz ? glm::vec2(0.0f) : raw / length * ((length - dz) / (1.0f - dz));
}

void Joystick::SetHandle(glm::vec2 offset) {
    RectTransform* rt = handle ? handle->GetComponent<RectTransform>() : nullptr;
    if (rt) rt->anchoredPosition = offset;
}

void Joystick::Release() {
    held_ = false;
    input_ = glm::vec2(0.0f);
    SetHandle(glm::vec2(0.0f));
    if (restPosition_) {
        if (RectTransform* rt = Base()->GetComponent<RectTransform>()) rt->anchoredPosition = *restPosition_;
        restPosition_.reset();
    }
}

}  // namespace quill::platform
