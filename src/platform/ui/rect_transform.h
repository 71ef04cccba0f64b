// RectTransform: a UI object's rect relative to its parent's (anchors, pivot, position, size), and the
// UiGeometry that places a rect on the window.
#pragma once

#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "platform/scene/component.h"

namespace quill::platform {

class Object;

// An axis-aligned rectangle; window pixels (y down) or canvas units (y up), as its user says.
struct UiRect {
    glm::vec2 min{0.0f}, max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
};

// Where one object's rect lies. Each object has a local frame in canvas units, y up, with its origin at
// the object's pivot; `rect` is the object's rect in that frame. `toCanvas` maps the frame to the canvas
// (origin at the bottom-left corner of the window), and the canvas maps to window pixels with `scale`.
struct UiGeometry {
    glm::mat3 toCanvas{1.0f};
    UiRect rect;
    float scale = 1.0f;         // window pixels per canvas unit
    float windowHeight = 0.0f;  // pixels, to flip y

    glm::vec2 LocalToWindow(glm::vec2 local) const;
    // nullopt when the frame is degenerate (a zero scale somewhere above).
    std::optional<glm::vec2> WindowToLocal(glm::vec2 window) const;
    // A direction in window pixels (y down) as a direction in the local frame.
    std::optional<glm::vec2> WindowDeltaToLocal(glm::vec2 windowDelta) const;
    bool ContainsWindowPoint(glm::vec2 window) const;
    // The axis-aligned bounds of the rect on the window.
    UiRect WindowBounds() const;
    glm::vec2 WindowCenter() const { return LocalToWindow(rect.Center()); }
    // Counter-clockwise rotation of the frame on screen, radians.
    float Rotation() const;
    // Length of one local unit along x and y, in window pixels.
    glm::vec2 PixelsPerUnit() const;

    // The canvas's own geometry: the whole window.
    static UiGeometry ForCanvas(glm::vec2 windowSize, float scale);
    // A child's geometry from its parent's. The child's RectTransform places it (an object without
    // one covers its parent's rect); its Transform adds local position (x, y), z rotation and scale
    // about the pivot, so transform tweens work on widgets.
    static UiGeometry ForChild(const UiGeometry& parent, const Object& child);
};

// Anchors are fractions of the parent's rect; the pivot is a fraction of this rect; anchoredPosition is
// the pivot's offset from the anchor point between the anchors (interpolated by the pivot), and
// sizeDelta is the size added to the distance between the anchors. All in canvas units, y up.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // Fills the parent's rect, with `inset` canvas units on every side.
    void Stretch(float inset = 0.0f);
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // This rect inside a parent rect (both in the parent's frame), before the Transform applies.
    UiRect RectIn(const UiRect& parentRect) const;
    // Sets sizeDelta so the rect is `size` large inside a parent rect of `parentSize`.
    void SetSizeWithin(glm::vec2 size, glm::vec2 parentSize);

    // Where the object is on the window now; nullopt when it is not under an active canvas.
    std::optional<UiGeometry> Geometry() const;
    // The window-pixel bounds of the rect; empty when not under an active canvas.
    UiRect WindowRect() const;
    // The rect's size in canvas units (its own frame).
    glm::vec2 Size() const;
};

}  // namespace quill::platform
