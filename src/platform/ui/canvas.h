// Canvas: the root of a UI tree, scaled from a reference resolution to the window.
#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/component.h"

namespace quill::platform {

// The canvas covers the whole window. One canvas unit is ScaleFactor() window pixels: the width and
// height ratios to the reference resolution are blended in log space by matchWidthOrHeight (0 follows
// the width, 1 the height), so a 540 x 960 window halves a 1080 x 1920 layout and a landscape window
// keeps it readable. Canvases draw in sortingOrder (lower first; equal orders keep tree order). A canvas
// under another canvas is an ordinary part of the outer one's tree.
class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    static float ScaleFactorFor(glm::vec2 windowSize, glm::vec2 referenceResolution,
                                float matchWidthOrHeight);
    // From World::Display()'s window size.
    float ScaleFactor() const;
    glm::vec2 WindowSize() const;
    // The window in canvas units.
    glm::vec2 Size() const { return WindowSize() / ScaleFactor(); }
};

}  // namespace quill::platform
