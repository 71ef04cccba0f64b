// HorizontalLayout: places the active children of its object in a row, left to right.
#pragma once

#include "platform/scene/component.h"

namespace quill::platform {

class World;

enum class UiAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct UiPadding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Children keep their sizes; the row (and each child across it) is aligned inside the padded rect.
// Children without a RectTransform are skipped; placed children get top-left anchors. With
// fitWidthToChildren the object's own width becomes padding + children + spacing (a scroll view's
// content strip), growing away from its pivot. Layouts apply in the UI event step and again before
// drawing, deepest first, so a fitted inner row is measured before the outer row places it.
class HorizontalLayout : public Component {
public:
    UiPadding padding;
    float spacing = 0.0f;
    UiAlignment childAlignment = UiAlignment::UpperLeft;
    bool fitWidthToChildren = false;

    void Apply();
};

// Applies every active layout of the world, deepest first.
void ApplyUiLayouts(World& world);

}  // namespace quill::platform
