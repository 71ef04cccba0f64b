// Joystick: an on-screen stick on the UI, read as two axes in -1..1.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "platform/scene/component.h"
#include "platform/ui/ui_pointer_handler.h"

namespace quill::platform {

class Object;

// Lives on a UI object whose raycast-target image is the area a press starts it in. The base (a child
// with a RectTransform; default: this object) is the ring, the handle (a child of the base, anchored at
// its centre) the knob that follows the pointer up to handleRange base radii. Axes: Horizontal() right
// positive, Vertical() up positive; their length is 0 inside the dead zone, then rises from 0 to 1 at the
// rim; both are 0 when released. A floating joystick moves its base to where the press lands and back to
// its rest place on release. With sharePressWithScene its presses do not count as presses on the UI, so
// an invisible area over the garden can orbit the camera while taps still reach the scene.
class Joystick : public Component, public UiPointerHandler {
public:
    Object* base = nullptr;
    Object* handle = nullptr;
    float handleRange = 1.0f;
    float deadZone = 0.1f;
    bool floating = false;
    bool sharePressWithScene = false;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    glm::vec2 Direction() const { return input_; }
    bool IsHeld() const { return held_; }

    bool HandlesDrag() const override { return true; }
    bool DragsWithoutThreshold() const override { return true; }
    bool SharesPressWithScene() const override { return sharePressWithScene; }
    void OnUiPointerDown(const UiPointerEvent& e) override;
    void OnUiDrag(const UiPointerEvent& e) override;
    void OnUiPointerUp(const UiPointerEvent& e) override;

protected:
    void OnDisable() override { Release(); }

private:
    Object* Base() const;
    void MoveBaseTo(glm::vec2 window);
    void Track(glm::vec2 window);
    void SetHandle(glm::vec2 offset);
    void Release();

    glm::vec2 input_{0.0f};
    bool held_ = false;
    std::optional<glm::vec2> restPosition_;
};

}  // namespace quill::platform
