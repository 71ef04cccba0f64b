// FontAtlas: glyphs of the M+ font rasterised on demand (FreeType) into one atlas texture, with text
// measuring and line layout (wrapping at spaces, or anywhere in Japanese text).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/texture.h"
#include "platform/ui/ui_draw_list.h"

namespace quill::platform {

struct GlyphQuad {
    glm::vec2 min, max;  // window pixels
    glm::vec4 uv;        // u0, v0, u1, v1
};

class FontAtlas final : public TextMeasurer {
public:
    static constexpr int BasePixelSize = 48;
    static constexpr int AtlasSize = 2048;

    // Regular and bold font files; a missing file is logged and text is measured by estimate.
    FontAtlas(const std::string& regularPath, const std::string& boldPath);
    ~FontAtlas() override;

    static std::string DefaultRegularPath();
    static std::string DefaultBoldPath();
    bool Loaded() const { return faces_[0] != nullptr; }

    glm::vec2 Measure(const std::string& utf8, float fontSize, bool bold) const override;
    // Glyph quads of `utf8` laid out in the rectangle with the alignment, wrapped to its width.
    std::vector<GlyphQuad> Layout(const std::string& utf8, float fontSize, bool bold, glm::vec2 rectMin,
                                  glm::vec2 rectMax, TextAlign align) const;

    const std::shared_ptr<Texture>& AtlasTexture() const { return atlas_; }
    // Distance from the top of a line box of `fontSize` to its baseline: the design box centred in the line.
    float BaselineOffset(float fontSize) const;

private:
    struct Glyph {
        glm::vec4 uv{0.0f};
        glm::vec2 size{0.0f};     // pixels at BasePixelSize
        glm::vec2 bearing{0.0f};  // left, top
        float advance = 0.0f;
        bool empty = true;
    };
    const Glyph& GetGlyph(uint32_t codepoint, bool bold) const;
    float LineHeight(float fontSize) const { return fontSize * 1.3f; }
    std::vector<std::vector<uint32_t>> WrapLines(const std::vector<uint32_t>& text, float fontSize, bool bold,
                                                 float maxWidth) const;
    float LineWidth(const std::vector<uint32_t>& line, float fontSize, bool bold) const;

    void* library_ = nullptr;  // FT_Library
    void* faces_[2] = {nullptr, nullptr};
    std::shared_ptr<Texture> atlas_;
    mutable std::unordered_map<uint64_t, Glyph> glyphs_;
    mutable int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    // The design box of the glyphs above and below the baseline (pixels at BasePixelSize), from the font's
    // typographic metrics: what a line is centred by. The face's own ascender adds the line gap of tall
    // accents and would push every line down.
    float ascender_ = BasePixelSize * 0.88f;
    float descender_ = BasePixelSize * 0.12f;
};

// UTF-8 to code points; invalid bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& utf8);

}  // namespace quill::platform
