// Canvas scaling.
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/world.h"

namespace quill::platform {

// Turns the window size and a reference resolution into one scale factor, which the canvas uses to
// convert window pixels to its own units.
float Canvas::ScaleFactorFor(glm::vec2 windowSize, glm::vec2 referenceResolution, float matchWidthOrHeight) {
    if (windowSize.x <= 0.0f || windowSize.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return 1.0f;
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logWidth = std::log2(windowSize.x / referenceResolution.x);
    float logHeight = std::log2(windowSize.y / referenceResolution.y);
    // Ratios 1 and 0.25 with match 0.5 have logs 0 and -2, so the blend is -1 and the scale 0.5; a
    // plain average would give 0.625.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::WindowSize() const {
    const DisplaySettings& d = GetWorld().Display();
    return {static_cast<float>(d.windowWidth), static_cast<float>(d.windowHeight)};
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(WindowSize(), referenceResolution, matchWidthOrHeight);
}

}  // namespace quill::platform
