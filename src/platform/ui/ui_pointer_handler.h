// UiPointerHandler: the interface of widgets that take presses, clicks and drags from the UI event system.
#pragma once

#include <glm/vec2.hpp>

namespace quill::platform {

struct UiPointerEvent {
    glm::vec2 position{0.0f};       // window pixels, top-left origin
    glm::vec2 pressPosition{0.0f};  // where the press began
    glm::vec2 delta{0.0f};          // movement since the previous event of this press
};

// Implemented by components (alongside Component); only active and enabled ones are called. A press goes
// to the nearest handler at or above the hit object that HandlesPress(), a drag to the nearest one that
// HandlesDrag(). Order within a frame: down, then drag events, then up and click.
class UiPointerHandler {
public:
    virtual ~UiPointerHandler() = default;

    virtual bool HandlesPress() const { return true; }
    virtual bool HandlesDrag() const { return false; }
    // True: the drag starts with the press (sliders, joysticks); false: once the pointer has moved past
    // the event system's drag threshold.
    virtual bool DragsWithoutThreshold() const { return false; }
    // True: a press this handler takes still counts as a press on the scene (PressedOnUiThisFrame() stays
    // false), for an invisible drag area over the garden.
    virtual bool SharesPressWithScene() const { return false; }

    virtual void OnUiPointerDown(const UiPointerEvent&) {}
    // The press ended, wherever the pointer is, or a drag of another handler took it over.
    virtual void OnUiPointerUp(const UiPointerEvent&) {}
    // Released over the handler that took the press, with no drag of another handler in between.
    virtual void OnUiClick(const UiPointerEvent&) {}
    virtual void OnUiBeginDrag(const UiPointerEvent&) {}
    virtual void OnUiDrag(const UiPointerEvent&) {}
    virtual void OnUiEndDrag(const UiPointerEvent&) {}
};

}  // namespace quill::platform
