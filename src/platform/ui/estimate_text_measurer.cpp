// Estimated text measuring.
#include "platform/ui/estimate_text_measurer.h"

#include <algorithm>

#include "platform/render/font_atlas.h"

namespace quill::platform {

namespace {

// Estimates text size by decoding the string to code points, adding a width in ems for each, and
// keeping the widest line.
bool IsWide(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) ||
           (cp >= 0x20000 && cp <= 0x3FFFD);
}

float Advance(uint32_t cp) {
    if (cp == ' ') return 0.3f;
    if (cp < 0x80) return 0.55f;
    return IsWide(cp) ? 1.0f : 0.6f;
}

}  // namespace

glm::vec2 EstimateTextMeasurer::Measure(const std::string& utf8, float fontSize, bool bold) const {
    float widest = 0.0f, line = 0.0f;
    // Starts at 1, so empty text is still one line high.
    int lines = 1;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            ++lines;
            continue;
        }
        line += Advance(cp) * fontSize;
    }
    // The last line has no newline to close it, so it is compared here. "ab\nc" at size 10 has
    // lines of 11 and 5.5 and measures 11 x 26.
    widest = std::max(widest, line);
    if (bold) widest *= 1.05f;
    return {widest, 1.3f * fontSize * static_cast<float>(lines)};
}

}  // namespace quill::platform
