// Glyph rasterisation, atlas packing and text layout.
#include "platform/render/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/log/log.h"

namespace quill::platform {

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? len : 1;
    }
    return out;
}

namespace {
bool IsWide(uint32_t cp) {
    return cp >= 0x2E80;
}  // CJK and friends break anywhere
}  // namespace

std::string FontAtlas::DefaultRegularPath() {
    return "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf";
}
std::string FontAtlas::DefaultBoldPath() {
    return "/usr/share/fonts/opentype/mplus/Mplus1-ExtraBold.otf";
}

FontAtlas::FontAtlas(const std::string& regularPath, const std::string& boldPath) {
    atlas_ = Texture::Solid(AtlasSize, AtlasSize, 255, 255, 255, 0);
    atlas_->name = "font-atlas";
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        log::Error("FreeType could not start; texts are measured by estimate");
        return;
    }
    library_ = lib;
    const std::string paths[2] = {regularPath, boldPath};
    for (int i = 0; i < 2; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, paths[i].c_str(), 0, &face) != 0) {
            log::Error("Cannot open the font '{}'", paths[i]);
            continue;
        }
        FT_Set_Pixel_Sizes(face, 0, BasePixelSize);
        faces_[i] = face;
    }
    if (!faces_[1]) faces_[1] = nullptr;
    if (faces_[0]) {
        auto* face = static_cast<FT_Face>(faces_[0]);
        const float perUnit = static_cast<float>(BasePixelSize) / static_cast<float>(face->units_per_EM);
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 && os2->sTypoAscender > 0 && os2->sTypoDescender <= 0) {
            ascender_ = static_cast<float>(os2->sTypoAscender) * perUnit;
            descender_ = static_cast<float>(-os2->sTypoDescender) * perUnit;
        } else {
            ascender_ = static_cast<float>(face->ascender) * perUnit;
            descender_ = static_cast<float>(-face->descender) * perUnit;
        }
    }
}

FontAtlas::~FontAtlas() {
    for (void* f : faces_) {
        if (f) FT_Done_Face(static_cast<FT_Face>(f));
    }
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(uint32_t cp, bool bold) const {
    uint64_t key = (static_cast<uint64_t>(bold) << 32) | cp;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    auto* face = static_cast<FT_Face>(faces_[bold && faces_[1] ? 1 : 0]);
    if (!face) {
        g.advance = BasePixelSize * 0.55f;
        return glyphs_.emplace(key, g).first->second;
    }
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) {
        g.advance = BasePixelSize * 0.5f;
        return glyphs_.emplace(key, g).first->second;
    }
    FT_GlyphSlot slot = face->glyph;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
    int w = static_cast<int>(slot->bitmap.width), h = static_cast<int>(slot->bitmap.rows);
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    if (w > 0 && h > 0) {
        if (shelfX_ + w + 1 >= AtlasSize) {
            shelfX_ = 1;
            shelfY_ += shelfHeight_ + 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h + 1 >= AtlasSize) {
            log::Warn("The font atlas is full; glyph U+{:04X} is not drawn", cp);
            return glyphs_.emplace(key, g).first->second;
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                size_t px =
                    (static_cast<size_t>(shelfY_ + y) * AtlasSize + static_cast<size_t>(shelfX_ + x)) * 4;
                atlas_->rgba[px + 3] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
            }
        }
        g.uv = {static_cast<float>(shelfX_) / AtlasSize, static_cast<float>(shelfY_) / AtlasSize,
                static_cast<float>(shelfX_ + w) / AtlasSize, static_cast<float>(shelfY_ + h) / AtlasSize};
        g.empty = false;
        shelfX_ += w + 1;
        shelfHeight_ = std::max(shelfHeight_, h);
        ++atlas_->version;
    }
    return glyphs_.emplace(key, g).first->second;
}

float FontAtlas::LineWidth(const std::vector<uint32_t>& line, float fontSize, bool bold) const {
    float scale = fontSize / BasePixelSize, w = 0.0f;
    for (uint32_t cp : line) w += GetGlyph(cp, bold).advance * scale;
    return w;
}

std::vector<std::vector<uint32_t>> FontAtlas::WrapLines(const std::vector<uint32_t>& text, float fontSize,
                                                        bool bold, float maxWidth) const {
    std::vector<std::vector<uint32_t>> lines(1);
    float scale = fontSize / BasePixelSize;
    float width = 0.0f;
    size_t spaceAt = std::string::npos;  // index of the last space in the current line
    for (uint32_t cp : text) {
        if (cp == '\n') {
            lines.emplace_back();
            width = 0.0f;
            spaceAt = std::string::npos;
            continue;
        }
        float adv = GetGlyph(cp, bold).advance * scale;
        if (maxWidth > 0 && width + adv > maxWidth && !lines.back().empty()) {
            if (cp == ' ') {  // the break eats the space
                lines.emplace_back();
                width = 0.0f;
                spaceAt = std::string::npos;
                continue;
            }
            std::vector<uint32_t> carry;
            auto& line = lines.back();
            // Latin words move whole to the next line; wide (Japanese) text breaks before any character.
            if (!IsWide(cp) && spaceAt != std::string::npos) {
                carry.assign(line.begin() + static_cast<std::ptrdiff_t>(spaceAt) + 1, line.end());
                line.resize(spaceAt);
            }
            lines.push_back(std::move(carry));
            width = LineWidth(lines.back(), fontSize, bold);
            spaceAt = std::string::npos;
        }
        if (cp == ' ') spaceAt = lines.back().size();
        lines.back().push_back(cp);
        width += adv;
    }
    return lines;
}

glm::vec2 FontAtlas::Measure(const std::string& utf8, float fontSize, bool bold) const {
    auto lines = WrapLines(DecodeUtf8(utf8), fontSize, bold, 0.0f);
    float w = 0.0f;
    for (const auto& l : lines) w = std::max(w, LineWidth(l, fontSize, bold));
    return {w, LineHeight(fontSize) * static_cast<float>(lines.size())};
}

float FontAtlas::BaselineOffset(float fontSize) const {
    const float scale = fontSize / BasePixelSize;
    return (LineHeight(fontSize) - (ascender_ + descender_) * scale) * 0.5f + ascender_ * scale;
}

std::vector<GlyphQuad> FontAtlas::Layout(const std::string& utf8, float fontSize, bool bold,
                                         glm::vec2 rectMin, glm::vec2 rectMax, TextAlign align) const {
    std::vector<GlyphQuad> quads;
    float scale = fontSize / BasePixelSize;
    auto lines = WrapLines(DecodeUtf8(utf8), fontSize, bold, rectMax.x - rectMin.x);
    float lineH = LineHeight(fontSize);
    float blockH = lineH * static_cast<float>(lines.size());
    float top = rectMin.y;
    bool middle =
        align == TextAlign::MiddleLeft || align == TextAlign::MiddleCenter || align == TextAlign::MiddleRight;
    if (middle) top = (rectMin.y + rectMax.y - blockH) * 0.5f;
    if (align == TextAlign::LowerCenter) top = rectMax.y - blockH;
    for (size_t li = 0; li < lines.size(); ++li) {
        float w = LineWidth(lines[li], fontSize, bold);
        float x = rectMin.x;
        bool center = align == TextAlign::UpperCenter || align == TextAlign::MiddleCenter ||
                      align == TextAlign::LowerCenter;
        if (center) x = (rectMin.x + rectMax.x - w) * 0.5f;
        if (align == TextAlign::MiddleRight) x = rectMax.x - w;
        float baseline = top + lineH * static_cast<float>(li) + BaselineOffset(fontSize);
        for (uint32_t cp : lines[li]) {
            const Glyph& g = GetGlyph(cp, bold);
            if (!g.empty) {
                glm::vec2 mn(x + g.bearing.x * scale, baseline - g.bearing.y * scale);
                quads.push_back({mn, mn + g.size * scale, g.uv});
            }
            x += g.advance * scale;
        }
    }
    return quads;
}

}  // namespace quill::platform
