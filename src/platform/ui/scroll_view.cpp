// Scroll view dragging, bounds, elastic return and inertia.
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/horizontal_layout.h"
#include "platform/ui/ui_node.h"

namespace quill::platform {

namespace {

// Resistance when pulled `over` units past the bounds of a view `viewSize` units long.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // Grows ever more slowly and stays below viewSize, with the sign of `over`: 100 units past a
    // 200-unit view gives about 43.
    return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize *
           (over < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring toward `target` that does not overshoot.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // A polynomial approximation of exp(-x), which keeps the step stable for long frames.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side; it then lands exactly
    // there with no velocity left to carry it on.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

constexpr float Epsilon = 1e-3f;

}  // namespace

Object* ScrollView::Viewport() const {
    return viewport ? viewport : &GetObject();
}

RectTransform* ScrollView::ContentRect() const {
    return content ? content->GetComponent<RectTransform>() : nullptr;
}

// A result guarantees that the content and its RectTransform exist, so callers use ContentRect()
// unchecked after it. The content's corners go through window pixels into the viewport's frame,
// which makes the content's own scale count. Fails without a canvas or with a degenerate viewport
// frame.
std::optional<ScrollView::Bounds> ScrollView::Measure() const {
    RectTransform* rt = ContentRect();
    if (!rt) return std::nullopt;
    std::optional<UiNode> view = UiNodeOf(*Viewport()), strip = UiNodeOf(*content);
    if (!view || !strip) return std::nullopt;
    std::optional<glm::vec2> a =
        view->geometry.WindowToLocal(strip->geometry.LocalToWindow(strip->geometry.rect.min));
    std::optional<glm::vec2> b =
        view->geometry.WindowToLocal(strip->geometry.LocalToWindow(strip->geometry.rect.max));
    if (!a || !b) return std::nullopt;
    Bounds bounds;
    bounds.view = view->geometry.rect;
    // Rotation or a negative scale can swap the corners, so they are sorted again per axis.
    bounds.content = {glm::min(*a, *b), glm::max(*a, *b)};
    bounds.contentPivot = rt->pivot;
    bounds.viewGeometry = view->geometry;
    return bounds;
}

glm::vec2 ScrollView::Offset(const Bounds& b, glm::vec2 delta) {
    glm::vec2 offset(0.0f);
    for (int i = 0; i < 2; ++i) {
        float vMin = b.view.min[i], vMax = b.view.max[i];
        float cMin = b.content.min[i] + delta[i], cMax = b.content.max[i] + delta[i];
        float excess = (vMax - vMin) - (cMax - cMin);
        // Content shorter than the view is treated as if it were as long as the view, extended
        // about its pivot. With a view of 0 to 300, content at 0 to 100 and pivot 0.5, it becomes
        // -100 to 200; the offset is then +100 and the content ends centred at 100 to 200.
        if (excess > 0.0f) {
            cMin -= excess * b.contentPivot[i];
            cMax = cMin + (vMax - vMin);
        }
        if (cMin > vMin) {
            offset[i] = vMin - cMin;
        } else if (cMax < vMax) {
            offset[i] = vMax - cMax;
        }
    }
    return offset;
}

glm::vec2 ScrollView::NormalizedPosition() const {
    std::optional<Bounds> b = Measure();
    if (!b) return glm::vec2(0.0f);
    glm::vec2 n(0.0f);
    for (int i = 0; i < 2; ++i) {
        float spare = b->content.Size()[i] - b->view.Size()[i];
        // There is no range to divide by here, so the result is just 0 or 1, by whether the
        // content sticks out past the view's min edge.
        if (spare <= Epsilon) {
            n[i] = b->view.min[i] > b->content.min[i] + Epsilon ? 1.0f : 0.0f;
        } else {
            // Content 500 long in a view of 300 leaves 200 to spare; shifted 50 past the min edge
            // it reads 0.25.
            n[i] = (b->view.min[i] - b->content.min[i]) / spare;
        }
    }
    return n;
}

void ScrollView::SetNormalizedPosition(glm::vec2 position) {
    SetHorizontalNormalizedPosition(position.x);
    SetVerticalNormalizedPosition(position.y);
}

void ScrollView::FitContent() {
    // The row must be laid out before Measure(), or the spare length would come from its old size.
    if (content) {
        if (HorizontalLayout* row = content->GetComponent<HorizontalLayout>();
            row && row->IsActiveAndEnabled())
            row->Apply();
    }
}

void ScrollView::SetHorizontalNormalizedPosition(float x) {
    FitContent();
    std::optional<Bounds> b = Measure();
    if (!b) return;
    float spare = b->content.Size().x - b->view.Size().x;
    if (spare <= Epsilon) return;
    // Puts the content's left edge x * spare before the view's, the inverse of
    // NormalizedPosition(). StopMovement() then keeps an earlier glide from carrying it away.
    ContentRect()->anchoredPosition.x += (b->view.min.x - x * spare) - b->content.min.x;
    StopMovement();
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
    FitContent();
    std::optional<Bounds> b = Measure();
    if (!b) return;
    float spare = b->content.Size().y - b->view.Size().y;
    if (spare <= Epsilon) return;
    ContentRect()->anchoredPosition.y += (b->view.min.y - y * spare) - b->content.min.y;
    StopMovement();
}

void ScrollView::OnUiBeginDrag(const UiPointerEvent& e) {
    std::optional<Bounds> b = Measure();
    if (!b || !HandlesDrag()) return;
    std::optional<glm::vec2> local = b->viewGeometry.WindowToLocal(e.position);
    if (!local) return;
    // Set only once the pointer could be mapped; until then OnUiDrag ignores the gesture.
    dragging_ = true;
    pointerStart_ = *local;
    contentStart_ = ContentRect()->anchoredPosition;
    StopMovement();
}

void ScrollView::OnUiDrag(const UiPointerEvent& e) {
    if (!dragging_) return;
    std::optional<Bounds> b = Measure();
    if (!b) return;
    std::optional<glm::vec2> local = b->viewGeometry.WindowToLocal(e.position);
    if (!local) return;
    RectTransform* rt = ContentRect();
    glm::vec2 mask = AxisMask();
    // Computed from where the drag began rather than from the last event, so resistance does not
    // build up from one event to the next. Axes that are off keep their current position.
    glm::vec2 position =
        rt->anchoredPosition * (glm::vec2(1.0f) - mask) + (contentStart_ + (*local - pointerStart_)) * mask;
    // The bounds were measured at the current anchoredPosition, so the offset needs the move
    // relative to it.
    glm::vec2 offset = Offset(*b, position - rt->anchoredPosition) * mask;
    position += offset;
    if (elastic) {
        for (int i = 0; i < 2; ++i) {
            // The position already sits on the bound; this lets it out again by the damped pull.
            // Pulled 100 right in a 200-unit view, the offset is -100 and the content rests about
            // 43 past the bound.
            if (offset[i] != 0.0f) position[i] -= RubberDelta(offset[i], b->view.Size()[i]);
        }
    }
    rt->anchoredPosition = position;
}

void ScrollView::OnUiEndDrag(const UiPointerEvent&) {
    // velocity_ is kept, as OnFrame uses it for the glide or the spring back.
    dragging_ = false;
}

void ScrollView::OnDisable() {
    dragging_ = false;
    StopMovement();
    // Otherwise the first drag frame after enabling could take the jump from an old position as
    // speed.
    previousPosition_.reset();
}

void ScrollView::OnFrame() {
    std::optional<Bounds> b = Measure();
    if (!b) return;
    RectTransform* rt = ContentRect();
    float dt = static_cast<float>(GetWorld().Time().unscaledDeltaTime);
    glm::vec2 mask = AxisMask();
    glm::vec2 position = rt->anchoredPosition;
    if (!dragging_ && dt > 0.0f) {
        glm::vec2 offset = Offset(*b, glm::vec2(0.0f)) * mask;
        for (int i = 0; i < 2; ++i) {
            if (mask[i] == 0.0f) {
                velocity_[i] = 0.0f;
            } else if (elastic && std::abs(offset[i]) > Epsilon) {
                // The spring goes before inertia and takes over the drag's velocity, so a strip
                // released past its bounds turns back smoothly.
                position[i] = SmoothDamp(position[i], position[i] + offset[i], velocity_[i], elasticity, dt);
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, 1000
                // units per second fall to 135 after one second. Below 1 the glide stops.
                velocity_[i] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[i]) < 1.0f) velocity_[i] = 0.0f;
                position[i] += velocity_[i] * dt;
            } else {
                velocity_[i] = 0.0f;
            }
        }
        if (!elastic) position += Offset(*b, position - rt->anchoredPosition) * mask;
        rt->anchoredPosition = position;
    }
    if (dragging_ && inertia && dt > 0.0f && previousPosition_) {
        glm::vec2 moved = (position - *previousPosition_) / dt;
        // Smooths the drag speed over several frames, so one uneven last frame does not decide the
        // glide: at dt 0.02 it moves 20% toward the new reading.
        velocity_ += (moved - velocity_) * std::min(dt * 10.0f, 1.0f);
    }
    previousPosition_ = rt->anchoredPosition;
    glm::vec2 n = NormalizedPosition();
    // Measured again after the move. The first frame only records the position and does not
    // notify.
    if (previousNormalized_ && *previousNormalized_ != n) onValueChanged.Invoke(n);
    previousNormalized_ = n;
}

}  // namespace quill::platform
