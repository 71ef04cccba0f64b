// EstimateTextMeasurer: text sizes from per-character estimates, for runs without a font.
#pragma once

#include "platform/ui/ui_draw_list.h"

namespace quill::platform {

// Latin letters about 0.55 em, spaces 0.3 em, Japanese and other wide characters 1 em; lines 1.3 em, as
// the font's layout spaces them.
class EstimateTextMeasurer final : public TextMeasurer {
public:
    glm::vec2 Measure(const std::string& utf8, float fontSize, bool bold) const override;
};

}  // namespace quill::platform
