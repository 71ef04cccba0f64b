// FontAtlas: glyphs of the M+ font rasterised on demand (FreeType) into a one-channel atlas sized to what
// is drawn, with fallback fonts for symbols and colour emoji (their own RGBA atlas), text measuring and
// line layout by user-perceived characters, wrapped by the Unicode line-breaking rules.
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
    glm::vec2 min, max;   // window pixels
    glm::vec4 atlasRect;  // x0, y0, x1, y1 in pixels of its atlas (which may grow before it is drawn)
    bool color = false;   // from ColorAtlasTexture(), else from AtlasTexture()
};

class FontAtlas final : public TextMeasurer {
public:
    static constexpr int BasePixelSize = 48;
    static constexpr int InitialAtlasSize = 256;
    static constexpr int MaxAtlasSize = 4096;

    // Regular and bold font files; a missing file is logged and text is measured by estimate. Code points
    // the main font lacks come from the fallbacks, tried in order (opened when first needed); emoji
    // sequences come from the colour font.
    FontAtlas(const std::string& regularPath, const std::string& boldPath,
              std::vector<std::string> fallbackPaths = DefaultFallbackPaths(),
              std::string colorEmojiPath = DefaultColorEmojiPath());
    ~FontAtlas() override;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    static std::string DefaultRegularPath();
    static std::string DefaultBoldPath();
    static std::vector<std::string> DefaultFallbackPaths();
    static std::string DefaultColorEmojiPath();
    bool Loaded() const { return faces_[0].face != nullptr; }

    glm::vec2 Measure(const std::string& utf8, float fontSize, bool bold) const override;
    // Glyph quads of `utf8` laid out in the rectangle with the alignment, wrapped to its width.
    std::vector<GlyphQuad> Layout(const std::string& utf8, float fontSize, bool bold, glm::vec2 rectMin,
                                  glm::vec2 rectMax, TextAlign align) const;

    // The lines `utf8` is wrapped into at `maxWidth` pixels (0: only at its newlines), as Layout draws them.
    std::vector<std::string> WrapText(const std::string& utf8, float fontSize, bool bold,
                                      float maxWidth) const;

    // Coverage of every plain glyph, one channel.
    const std::shared_ptr<Texture>& AtlasTexture() const { return mono_.texture; }
    // Colour glyphs, RGBA with straight alpha; nullptr until the first one is drawn.
    const std::shared_ptr<Texture>& ColorAtlasTexture() const { return color_.texture; }
    // Distance from the top of a line box of `fontSize` to its baseline: the design box centred in the line.
    float BaselineOffset(float fontSize) const;

private:
    struct Glyph {
        glm::vec4 rect{0.0f};     // atlas pixels
        glm::vec2 size{0.0f};     // pixels at BasePixelSize
        glm::vec2 bearing{0.0f};  // left, top
        float advance = 0.0f;
        bool empty = true;
        bool color = false;
    };
    struct Face {
        std::string path;
        void* face = nullptr;    // FT_Face
        void* shaper = nullptr;  // hb_font_t, for colour fonts
        bool tried = false;
        bool color = false;
        float scale = 1.0f;  // bitmap strikes: BasePixelSize / the strike's size
    };
    // One drawn character: the first code point decides wrapping; its glyphs sit side by side.
    struct Piece {
        uint32_t lead = 0;
        size_t begin = 0, end = 0;  // its bytes in the text
        float advance = 0.0f;       // at BasePixelSize, pads included
        float pad = 0.0f;           // space before and again after the glyphs, at BasePixelSize
        const Glyph* glyphs[4] = {};
        int count = 0;
    };
    // A shelf-packed image that doubles in size when full.
    struct Shelves {
        std::shared_ptr<Texture> texture;
        int x = 1, y = 1, height = 0;
        bool Place(int w, int h, int& outX, int& outY);
    };

    Face* OpenFace(size_t index) const;
    const Glyph& GetGlyph(size_t faceIndex, uint32_t glyphIndex) const;
    std::vector<Piece> Shape(const std::string& utf8, bool bold) const;
    float LineHeight(float fontSize) const { return fontSize * 1.3f; }
    std::vector<std::vector<Piece>> WrapLines(const std::vector<Piece>& text, float fontSize,
                                              float maxWidth) const;
    static float LineWidth(const std::vector<Piece>& line, float fontSize);

    void* library_ = nullptr;  // FT_Library
    // 0 regular, 1 bold, then the fallbacks, then the colour emoji font.
    mutable std::vector<Face> faces_;
    size_t emojiFace_ = 0;
    mutable Shelves mono_, color_;
    mutable std::unordered_map<uint64_t, Glyph> glyphs_;
    // The design box of the glyphs above and below the baseline (pixels at BasePixelSize), from the font's
    // typographic metrics: what a line is centred by. The face's own ascender adds the line gap of tall
    // accents and would push every line down.
    float ascender_ = BasePixelSize * 0.88f;
    float descender_ = BasePixelSize * 0.12f;
};

// UTF-8 to code points; invalid bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& utf8);

}  // namespace quill::platform
