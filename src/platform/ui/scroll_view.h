// ScrollView: a content strip dragged inside a viewport, kept within its bounds.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_pointer_handler.h"

namespace quill::platform {

class Object;

// The content (a child of the viewport, with a RectTransform) moves with drags on the enabled axes. Its
// bounds: the content must cover the viewport; content smaller than the viewport stays where its pivot
// puts it. Elastic lets a drag pull past the bounds with resistance and springs back over `elasticity`
// seconds after release; otherwise the content is clamped. Inertia keeps a released strip gliding.
// Drags start past the event system's threshold, so a drag that starts on a button in the content moves
// the strip and does not click the button. With both axes off, presses go to the content's buttons.
// The viewport (this object unless set) clips what is drawn and hit inside it. Unscaled time.
class ScrollView : public Component, public UiPointerHandler {
public:
    Object* content = nullptr;
    Object* viewport = nullptr;  // null: this object
    bool horizontal = true;
    bool vertical = false;
    bool elastic = true;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;    // the velocity left after one second
    UiEvent<glm::vec2> onValueChanged;  // the normalized position, when it changes

    // 0 shows the content's left (bottom) edge, 1 its right (top) edge. Setting it first lays out a
    // content row built this frame, so a strip can be scrolled right after it is filled.
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    glm::vec2 Velocity() const { return velocity_; }  // canvas units per second
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool IsDragging() const { return dragging_; }

    bool HandlesPress() const override { return false; }
    bool HandlesDrag() const override { return horizontal || vertical; }
    void OnUiBeginDrag(const UiPointerEvent& e) override;
    void OnUiDrag(const UiPointerEvent& e) override;
    void OnUiEndDrag(const UiPointerEvent& e) override;

protected:
    void OnFrame() override;
    void OnDisable() override;

private:
    struct Bounds {
        UiRect view;     // the viewport's rect, in its own frame
        UiRect content;  // the content's rect, in the viewport's frame
        glm::vec2 contentPivot{0.5f};
        UiGeometry viewGeometry;
    };
    std::optional<Bounds> Measure() const;
    // How far the content must move to sit within bounds after moving by `delta`.
    static glm::vec2 Offset(const Bounds& b, glm::vec2 delta);
    RectTransform* ContentRect() const;
    void FitContent();
    Object* Viewport() const;
    glm::vec2 AxisMask() const { return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f}; }

    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};  // viewport frame
    glm::vec2 contentStart_{0.0f};  // anchored position
    glm::vec2 velocity_{0.0f};
    std::optional<glm::vec2> previousPosition_;
    std::optional<glm::vec2> previousNormalized_;
};

}  // namespace quill::platform
