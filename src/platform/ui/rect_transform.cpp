// Rect layout relative to the parent, and the local-frame-to-window mapping.
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "platform/scene/object.h"
#include "platform/ui/ui_node.h"

namespace quill::platform {

namespace {

// Places UI rects on the window by chaining frames from parent to child. ForCanvas starts with an
// identity matrix and a rect of the window size divided by the scale; ForChild multiplies in a
// child's pivot, rotation and scale and re-expresses its rect about that pivot. Points reach the
// window through toCanvas, then the scale and a y flip, and come back through the same steps in
// reverse. RectTransform stores only anchors and offsets, so Geometry(), WindowRect() and Size()
// ask UiNodeOf again on each call.
glm::mat3 Affine(glm::vec2 translate, float radians, glm::vec2 scale) {
    float c = std::cos(radians), s = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    m[2] = glm::vec3(translate, 1.0f);
    return m;
}

glm::mat2 Linear(const glm::mat3& m) {
    return glm::mat2(glm::vec2(m[0]), glm::vec2(m[1]));
}

// Rotation does not change the determinant, so this tests the product of the x and y scales: a
// uniform scale of about 1e-6 or less counts as degenerate.
bool Invertible(const glm::mat2& m) {
    return std::abs(glm::determinant(m)) > 1e-12f;
}

}  // namespace

glm::vec2 UiGeometry::LocalToWindow(glm::vec2 local) const {
    glm::vec3 c = toCanvas * glm::vec3(local, 1.0f);
    return {c.x * scale, windowHeight - c.y * scale};
}

std::optional<glm::vec2> UiGeometry::WindowToLocal(glm::vec2 window) const {
    glm::mat2 linear = Linear(toCanvas);
    if (!Invertible(linear) || scale <= 0.0f) return std::nullopt;
    glm::vec2 canvas(window.x / scale, (windowHeight - window.y) / scale);
    return glm::inverse(linear) * (canvas - glm::vec2(toCanvas[2]));
}

std::optional<glm::vec2> UiGeometry::WindowDeltaToLocal(glm::vec2 windowDelta) const {
    glm::mat2 linear = Linear(toCanvas);
    if (!Invertible(linear) || scale <= 0.0f) return std::nullopt;
    // A direction has no origin, so the translation and windowHeight drop out and only the sign of
    // y flips: 10 pixels down at scale 2 is -5 canvas units in y.
    return glm::inverse(linear) * glm::vec2(windowDelta.x / scale, -windowDelta.y / scale);
}

bool UiGeometry::ContainsWindowPoint(glm::vec2 window) const {
    std::optional<glm::vec2> local = WindowToLocal(window);
    return local && rect.Contains(*local);
}

UiRect UiGeometry::WindowBounds() const {
    // Under rotation any corner can be the outermost one, so min and max alone would not give the
    // bounds.
    const glm::vec2 corners[4] = {LocalToWindow(rect.min), LocalToWindow({rect.max.x, rect.min.y}),
                                  LocalToWindow(rect.max), LocalToWindow({rect.min.x, rect.max.y})};
    UiRect bounds{corners[0], corners[0]};
    for (const glm::vec2& c : corners) {
        bounds.min = glm::min(bounds.min, c);
        bounds.max = glm::max(bounds.max, c);
    }
    return bounds;
}

float UiGeometry::Rotation() const {
    return std::atan2(toCanvas[0][1], toCanvas[0][0]);
}

glm::vec2 UiGeometry::PixelsPerUnit() const {
    return glm::vec2(glm::length(glm::vec2(toCanvas[0])), glm::length(glm::vec2(toCanvas[1]))) * scale;
}

UiGeometry UiGeometry::ForCanvas(glm::vec2 windowSize, float scale) {
    UiGeometry g;
    g.scale = scale;
    g.windowHeight = windowSize.y;
    g.rect = {glm::vec2(0.0f), windowSize / scale};
    return g;
}

UiGeometry UiGeometry::ForChild(const UiGeometry& parent, const Object& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    // Without a RectTransform the child's own Transform is ignored too; its children are laid out
    // as if they sat directly in the parent.
    if (!rt) return parent;
    const Transform& t = child.GetTransform();
    UiRect r = rt->RectIn(parent.rect);
    glm::vec2 offset(t.LocalPosition());
    glm::vec2 size = r.Size();
    glm::vec2 pivotAt = r.min + offset + size * rt->pivot;
    glm::vec3 xAxis = t.LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    float angle = std::atan2(xAxis.y, xAxis.x);
    UiGeometry g = parent;
    g.toCanvas = parent.toCanvas * Affine(pivotAt, angle, glm::vec2(t.LocalScale()));
    // The frame's origin is now the pivot: a 100 by 40 rect with pivot 0.5 runs from (-50, -20) to
    // (50, 20).
    g.rect = {-size * rt->pivot, size * (glm::vec2(1.0f) - rt->pivot)};
    return g;
}

void RectTransform::Stretch(float inset) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(-2.0f * inset);
    // Depends on the pivot at the time of the call, so set the pivot first. With inset 10 and
    // pivot 0, sizeDelta is -20 and the position 10, and RectIn gives 10 to width - 10.
    anchoredPosition = inset * (glm::vec2(1.0f) - 2.0f * pivot);
}

UiRect RectTransform::RectIn(const UiRect& parentRect) const {
    glm::vec2 parentSize = parentRect.Size();
    glm::vec2 aMin = parentRect.min + parentSize * anchorMin;
    glm::vec2 aMax = parentRect.min + parentSize * anchorMax;
    return {aMin + anchoredPosition - sizeDelta * pivot,
            aMax + anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot)};
}

void RectTransform::SetSizeWithin(glm::vec2 size, glm::vec2 parentSize) {
    sizeDelta = size - parentSize * (anchorMax - anchorMin);
}

std::optional<UiGeometry> RectTransform::Geometry() const {
    std::optional<UiNode> node = UiNodeOf(GetObject());
    if (!node) return std::nullopt;
    return node->geometry;
}

UiRect RectTransform::WindowRect() const {
    std::optional<UiGeometry> g = Geometry();
    return g ? g->WindowBounds() : UiRect{};
}

glm::vec2 RectTransform::Size() const {
    std::optional<UiGeometry> g = Geometry();
    // Off the canvas there is no parent size to use; sizeDelta equals the real size only when the
    // anchors coincide.
    return g ? g->rect.Size() : sizeDelta;
}

}  // namespace quill::platform
