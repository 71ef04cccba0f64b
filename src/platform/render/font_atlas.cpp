// Glyph rasterisation, atlas packing and text layout.
#include "platform/render/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>
#include <unilbrk.h>
#include <uninorm.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <utility>

#include "platform/log/log.h"
#include "platform/ui/utf8.h"

namespace quill::platform {

// Turns UTF-8 text into positioned glyph quads, rasterising each glyph the first time it is
// needed. Text is cut into user-perceived characters, each becoming a piece that points at cached
// glyphs; pieces are then wrapped into lines, and the lines are measured, returned as text or
// placed in a rectangle. Metrics are kept at BasePixelSize and multiplied by fontSize /
// BasePixelSize, so one cached glyph serves every font size. The const methods share mutable
// state: the faces opened so far, the glyph cache and two shelf-packed atlases. Laying out text
// can therefore enlarge or change an atlas, which has to be uploaded after the layout and before
// its quads are drawn.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 matches no pattern and gets 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the string is rejected here, before the loop below
        // could read past it.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For é (C3 A9) it is 0xFF >> 3 = 0x1F,
        // leaving 3; the continuation byte then gives (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so a valid character that starts
        // right behind it is still decoded.
        i += ok ? len : 1;
    }
    return out;
}

namespace {

// Joiners, variation selectors and tags shape a character but draw nothing of their own.
bool IsInvisible(uint32_t cp) {
    return (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2060 && cp <= 0x2064) ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0020 && cp <= 0xE007F);
}

// Code points with Emoji_Presentation (Unicode 15.0 emoji data), as sorted inclusive ranges:
// libunistring before 1.1 has no emoji properties.
constexpr std::pair<uint32_t, uint32_t> EmojiPresentationRanges[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},
    {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
    {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
    {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F320},
    {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3},
    {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC},
    {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596},
    {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6D7}, {0x1F6DC, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB},
    {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FA7C},
    {0x1FA80, 0x1FA88}, {0x1FA90, 0x1FABD}, {0x1FABF, 0x1FAC5}, {0x1FACE, 0x1FADB}, {0x1FAE0, 0x1FAE8},
    {0x1FAF0, 0x1FAF8},
};

// Binary search over the ranges, which must stay sorted and free of overlaps. The search finds the
// first range that starts after cp, so only the one before it can hold cp: for U+2615 it stops at
// 0x2648, and the range before, 0x2614 to 0x2615, matches; U+2616 ends up at the same range and
// fails the upper bound.
bool IsEmojiPresentation(uint32_t cp) {
    const auto* it =
        std::upper_bound(std::begin(EmojiPresentationRanges), std::end(EmojiPresentationRanges), cp,
                         [](uint32_t c, const std::pair<uint32_t, uint32_t>& r) { return c < r.first; });
    return it != std::begin(EmojiPresentationRanges) && cp <= std::prev(it)->second;
}

// A character shown as a colour emoji: a sequence with an emoji joiner, selector, skin tone, keycap, flag
// or tag, or a code point that is an emoji by default; a text selector (U+FE0E) asks for the plain glyph.
bool IsEmojiCluster(const std::vector<uint32_t>& cps) {
    // The text selector is looked for in a pass of its own, because it must win wherever it
    // stands, even after a code point that the next loop would accept.
    for (uint32_t cp : cps) {
        if (cp == 0xFE0E) return false;
    }
    for (uint32_t cp : cps) {
        if (cp == 0xFE0F || cp == 0x200D || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
            (cp >= 0x1F1E6 && cp <= 0x1F1FF) || (cp >= 0xE0020 && cp <= 0xE007F))
            return true;
    }
    // Without any of those marks the first code point alone decides.
    return !cps.empty() && IsEmojiPresentation(cps[0]);
}

// A code point's decomposition: its tag (-1: it has none) and the one character it maps to (0: several).
struct Decomposition {
    int tag = -1;
    uint32_t single = 0;
};

// Asks libunistring for the decomposition. A length of zero or less means there is none, and the
// defaults come back; a result of several characters keeps its tag but reports single as 0, so
// callers cannot mistake its first character for the whole.
Decomposition DecompositionOf(uint32_t cp) {
    ucs4_t chars[UC_DECOMPOSITION_MAX_LENGTH];
    int tag = -1;
    const int length = uc_decomposition(cp, &tag, chars);
    if (length <= 0) return {};
    return {tag, length == 1 ? chars[0] : 0};
}

// Tells full-width forms from half-width ones, which WidthFormOf also accepts: only the wide ones
// are padded out to a full cell in Shape.
bool IsFullwidthForm(uint32_t cp) {
    return DecompositionOf(cp).tag == UC_DECOMP_WIDE;
}

// The plain character that a fullwidth or halfwidth form stands for (Ａ is A, ｱ is ア), or 0.
uint32_t WidthFormOf(uint32_t cp) {
    const Decomposition d = DecompositionOf(cp);
    return d.tag == UC_DECOMP_WIDE || d.tag == UC_DECOMP_NARROW ? d.single : 0;
}

// Makes a square, zeroed image. The pixel buffer is called rgba whatever the channel count: with
// one channel it holds one byte per pixel, 256 * 256 = 65536 bytes at the initial size.
std::shared_ptr<Texture> BlankAtlas(const char* name, int channels) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = t->height = FontAtlas::InitialAtlasSize;
    t->channels = channels;
    // New glyphs are drawn into it and sent up as they come.
    t->keepPixels = true;
    t->rgba.assign(static_cast<size_t>(t->width) * t->height * channels, 0);
    return t;
}
}  // namespace

std::string FontAtlas::DefaultRegularPath() {
    return "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf";
}
std::string FontAtlas::DefaultBoldPath() {
    return "/usr/share/fonts/opentype/mplus/Mplus1-ExtraBold.otf";
}
std::vector<std::string> FontAtlas::DefaultFallbackPaths() {
    const std::string noto = "/usr/share/fonts/truetype/noto/";
    return {noto + "NotoSansSymbols2-Regular.ttf", noto + "NotoSansSymbols-Regular.ttf",
            noto + "NotoSansMath-Regular.ttf", noto + "NotoSans-Regular.ttf"};
}
std::string FontAtlas::DefaultColorEmojiPath() {
    return "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
}

// Fills the face list, then opens just the two main fonts; the others wait for OpenFace to be
// asked for them. The order of the list is a contract: Shape takes 0 as regular, 1 as bold and
// searches from 2 on, and the emoji font is last. The list is not resized afterwards, so pointers
// from OpenFace stay valid.
FontAtlas::FontAtlas(const std::string& regularPath, const std::string& boldPath,
                     std::vector<std::string> fallbackPaths, std::string colorEmojiPath) {
    mono_.texture = BlankAtlas("font-atlas", 1);
    faces_.push_back({regularPath});
    faces_.push_back({boldPath});
    for (std::string& path : fallbackPaths) faces_.push_back({std::move(path)});
    faces_.push_back({std::move(colorEmojiPath)});
    emojiFace_ = faces_.size() - 1;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        log::Error("FreeType could not start; texts are measured by estimate");
        // With library_ still null, OpenFace returns nullptr for each face and Shape falls back to
        // estimated advances.
        return;
    }
    library_ = lib;
    OpenFace(0);
    OpenFace(1);
    if (faces_[0].face) {
        auto* face = static_cast<FT_Face>(faces_[0].face);
        // Font units to pixels at BasePixelSize: with 1000 units per em, an ascender of 880
        // becomes 880 * 0.048 = 42.24.
        const float perUnit = static_cast<float>(BasePixelSize) / static_cast<float>(face->units_per_EM);
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // The typographic metrics are used only when their signs make sense. Descenders are stored
        // as negative numbers, while descender_ is a positive distance, hence the minus in both
        // branches. If the regular font did not open, the defaults from the class remain.
        if (os2 && os2->sTypoAscender > 0 && os2->sTypoDescender <= 0) {
            ascender_ = static_cast<float>(os2->sTypoAscender) * perUnit;
            descender_ = static_cast<float>(-os2->sTypoDescender) * perUnit;
        } else {
            ascender_ = static_cast<float>(face->ascender) * perUnit;
            descender_ = static_cast<float>(-face->descender) * perUnit;
        }
    }
}

// Shapers and faces go before the library, since FT_Done_FreeType destroys whatever faces it still
// owns and later calls on them would touch freed memory. A shaper holds its own reference to its
// face, so both have to be released.
FontAtlas::~FontAtlas() {
    for (Face& f : faces_) {
        if (f.shaper) hb_font_destroy(static_cast<hb_font_t*>(f.shaper));
        if (f.face) FT_Done_Face(static_cast<FT_Face>(f.face));
    }
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Opens a face on first request and returns nullptr when it cannot be used. The tried flag makes a
// failure final: the file is not looked for again and the message is logged once, however many
// characters ask for the font.
FontAtlas::Face* FontAtlas::OpenFace(size_t index) const {
    Face& f = faces_[index];
    if (f.tried || !library_) return f.face ? &f : nullptr;
    f.tried = true;
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library_), f.path.c_str(), 0, &face) != 0) {
        // The main fonts are required; a missing fallback only leaves its characters undrawn.
        if (index < 2) {
            log::Error("Cannot open the font '{}'", f.path);
        } else {
            log::Warn("Cannot open the fallback font '{}'", f.path);
        }
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face) && face->num_fixed_sizes > 0) {
        // Colour emoji come as bitmap strikes: take the one nearest our size and scale its bitmaps.
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            if (std::abs(face->available_sizes[i].height - BasePixelSize) <
                std::abs(face->available_sizes[best].height - BasePixelSize))
                best = i;
        }
        FT_Select_Size(face, best);
        // With a strike of 96 pixels per em the scale is 48 / 96 = 0.5. The max keeps a reported
        // size of zero from dividing by zero.
        f.scale = static_cast<float>(BasePixelSize) / std::max<float>(1.0f, face->size->metrics.y_ppem);
    } else {
        // An outline font is rendered at BasePixelSize directly, so its scale stays 1.
        FT_Set_Pixel_Sizes(face, 0, BasePixelSize);
    }
    f.color = FT_HAS_COLOR(face);
    if (f.color) f.shaper = hb_ft_font_create_referenced(face);
    f.face = face;
    return &f;
}

// Finds room for a w x h glyph, filling shelves left to right and top to bottom with a one-pixel
// gap around each glyph, which keeps linear filtering from picking up a neighbour. A glyph 30 wide
// placed at x = 1 moves the next one to x = 32. Returns false, leaving outX and outY alone, when
// the glyph cannot fit even at MaxAtlasSize.
bool FontAtlas::Shelves::Place(int w, int h, int& outX, int& outY) {
    Texture& t = *texture;
    if (w + 2 > MaxAtlasSize || h + 2 > MaxAtlasSize) return false;
    for (;;) {
        // The current shelf is too short: a new one starts below the tallest glyph of this one.
        if (x + w + 1 > t.width) {
            x = 1;
            y += height + 1;
            height = 0;
        }
        if (y + h + 1 <= t.height && x + w + 1 <= t.width) break;
        // Testing the width is enough, as the image is square from BlankAtlas on and doubles on
        // both sides.
        if (t.width >= MaxAtlasSize) return false;
        // Twice the size; the glyphs keep their pixels, so their rectangles stay right.
        const int oldW = t.width, oldH = t.height, size = oldW * 2;
        // Rows are copied one by one because the row length changes with the width; copying the
        // buffer in one go would shear the image.
        std::vector<uint8_t> grown(static_cast<size_t>(size) * size * t.channels, 0);
        for (int row = 0; row < oldH; ++row) {
            std::copy_n(t.rgba.begin() + static_cast<std::ptrdiff_t>(row) * oldW * t.channels,
                        oldW * t.channels,
                        grown.begin() + static_cast<std::ptrdiff_t>(row) * size * t.channels);
        }
        t.rgba = std::move(grown);
        t.width = t.height = size;
        // A region recorded for the old size no longer describes what must go up. Clearing it and
        // raising the version makes the renderer upload the whole image.
        t.changed.reset();
        ++t.version;
    }
    outX = x;
    outY = y;
    x += w + 1;
    height = std::max(height, h);
    return true;
}

// Returns the cached glyph or rasterises it. Failures are cached too, as empty glyphs, so a broken
// glyph or a full atlas is not tried again on every layout. The references handed out stay valid:
// an unordered_map does not move its elements when it rehashes, and nothing is erased from
// glyphs_.
const FontAtlas::Glyph& FontAtlas::GetGlyph(size_t faceIndex, uint32_t glyphIndex) const {
    // The face index fills the upper 32 bits, as glyph indices are only unique within one font:
    // glyph 5 of face 1 has the key 0x100000005.
    const uint64_t key = (static_cast<uint64_t>(faceIndex) << 32) | glyphIndex;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    const Face& f = faces_[faceIndex];
    auto* face = static_cast<FT_Face>(f.face);
    if (!face ||
        FT_Load_Glyph(face, glyphIndex, f.color ? FT_LOAD_COLOR | FT_LOAD_RENDER : FT_LOAD_RENDER) != 0) {
        // Half an em, 24 pixels, stands in for the unknown advance, so the text after it does not
        // pile up on the same spot.
        g.advance = BasePixelSize * 0.5f;
        return glyphs_.emplace(key, g).first->second;
    }
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The bitmap's own pixel mode picks the atlas, not the font: a colour font can also hold
    // glyphs that render as plain coverage.
    const bool bgra = bitmap.pixel_mode == FT_PIXEL_MODE_BGRA;
    const float scale = bgra ? f.scale : 1.0f;
    // FreeType gives the advance in 1/64 pixel: 1664 is 26 pixels.
    g.advance = static_cast<float>(slot->advance.x) / 64.0f * scale;
    g.bearing =
        glm::vec2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)) * scale;
    const int srcW = static_cast<int>(bitmap.width), srcH = static_cast<int>(bitmap.rows);
    const int w = bgra ? std::max(1, static_cast<int>(std::lround(srcW * scale))) : srcW;
    const int h = bgra ? std::max(1, static_cast<int>(std::lround(srcH * scale))) : srcH;
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    // A glyph without pixels, such as a space, keeps its advance but takes no room in the atlas
    // and stays empty, so Layout emits no quad for it.
    if (srcW <= 0 || srcH <= 0) return glyphs_.emplace(key, g).first->second;
    Shelves& shelves = bgra ? color_ : mono_;
    // Only the colour atlas can be missing here, since the constructor makes the other one; it is
    // created with the first colour glyph.
    if (!shelves.texture) shelves.texture = BlankAtlas("font-atlas-color", 4);
    int ax = 0, ay = 0;
    if (!shelves.Place(w, h, ax, ay)) {
        log::Warn("The font atlas is full; glyph {} of {} is not drawn", glyphIndex, f.path);
        return glyphs_.emplace(key, g).first->second;
    }
    Texture& t = *shelves.texture;
    if (bgra) {
        // Box-filter the premultiplied strike down to our size, then store straight alpha.
        for (int y = 0; y < h; ++y) {
            // The source rows that fall on target row y. Shrinking 5 rows to 2 gives rows 0 to 1,
            // then 2 to 4, with none skipped or counted twice. The max guarantees at least one row
            // when the strike is enlarged, where both divisions can give the same number.
            const int sy0 = y * srcH / h, sy1 = std::max(sy0 + 1, (y + 1) * srcH / h);
            for (int x = 0; x < w; ++x) {
                const int sx0 = x * srcW / w, sx1 = std::max(sx0 + 1, (x + 1) * srcW / w);
                float sum[4] = {0, 0, 0, 0};
                for (int sy = sy0; sy < sy1; ++sy) {
                    const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(sy) * bitmap.pitch;
                    for (int sx = sx0; sx < sx1; ++sx) {
                        for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c];
                    }
                }
                const float n = static_cast<float>((sy1 - sy0) * (sx1 - sx0));
                const float a = sum[3] / n;
                uint8_t* px =
                    &t.rgba[(static_cast<size_t>(ay + y) * t.width + static_cast<size_t>(ax + x)) * 4];
                // Dividing by alpha undoes the premultiplication: an average red of 64 under an
                // alpha of 128 becomes 64 * 255 / 128 = 127. A fully clear pixel gets 0 instead of
                // a division by zero.
                const float unpremultiply = a > 0.0f ? 255.0f / a : 0.0f;
                // The source is in BGRA order and the atlas in RGBA, so channels 2 and 0 swap
                // places.
                px[0] = static_cast<uint8_t>(std::min(255.0f, sum[2] / n * unpremultiply));
                px[1] = static_cast<uint8_t>(std::min(255.0f, sum[1] / n * unpremultiply));
                px[2] = static_cast<uint8_t>(std::min(255.0f, sum[0] / n * unpremultiply));
                px[3] = static_cast<uint8_t>(a);
            }
        }
    } else {
        for (int y = 0; y < h; ++y) {
            // Source rows are pitch bytes apart, which can be more than the w bytes that hold
            // pixels.
            std::copy_n(
                bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch, w,
                t.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(ay + y) * t.width + ax));
        }
    }
    // Tells the renderer which pixels are new, so it can upload just this rectangle while the
    // atlas keeps its size.
    t.MarkChanged({ax, ay, w, h});
    g.rect = {static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(ax + w),
              static_cast<float>(ay + h)};
    g.empty = false;
    g.color = bgra;
    return glyphs_.emplace(key, g).first->second;
}

// Makes one piece per user-perceived character, in text order, with the byte range it came from.
// An emoji goes through HarfBuzz and the colour font; anything else, and any emoji that font
// cannot draw, is looked up code point by code point in the main font, then in the fallbacks. No
// wrapping happens here, and line breaks become pieces of their own.
std::vector<FontAtlas::Piece> FontAtlas::Shape(const std::string& utf8, bool bold) const {
    std::vector<Piece> pieces;
    const std::vector<size_t> bounds = utf8::GraphemeBoundaries(utf8);
    // Bold text uses the regular font when the bold one did not open.
    const size_t primary = bold && faces_[1].face ? 1 : 0;
    auto add = [](Piece& p, const Glyph& g) {
        p.advance += g.advance;
        if (p.count < static_cast<int>(std::size(p.glyphs))) p.glyphs[p.count++] = &g;
    };
    // The boundaries include both ends of the text, so n of them enclose n - 1 characters.
    for (size_t b = 0; b + 1 < bounds.size(); ++b) {
        const std::vector<uint32_t> cps = DecodeUtf8(utf8.substr(bounds[b], bounds[b + 1] - bounds[b]));
        if (cps.empty()) continue;
        Piece p;
        p.lead = cps[0];
        p.begin = bounds[b];
        p.end = bounds[b + 1];
        if (p.lead == '\r' || p.lead == '\n') {
            // Carriage returns are turned into newlines, so WrapLines has one case to test; a CR
            // LF pair kept together as one character gives a single line break.
            p.lead = '\n';
            pieces.push_back(p);
            continue;
        }
        // Without a main font each character gets 0.55 * 48 = 26.4 pixels and no glyphs, so
        // measuring and wrapping still work while nothing is drawn.
        if (!faces_[primary].face) {
            p.advance = BasePixelSize * 0.55f;
            pieces.push_back(p);
            continue;
        }
        // An emoji sequence is shaped by the colour font into its one glyph (a family, a flag).
        if (IsEmojiCluster(cps)) {
            const Face* emoji = OpenFace(emojiFace_);
            if (emoji && FT_Get_Char_Index(static_cast<FT_Face>(emoji->face), cps[0]) != 0) {
                hb_buffer_t* buffer = hb_buffer_create();
                hb_buffer_add_utf32(buffer, cps.data(), static_cast<int>(cps.size()), 0,
                                    static_cast<int>(cps.size()));
                // Sets direction, script and language from the contents; HarfBuzz needs the
                // direction set before it shapes.
                hb_buffer_guess_segment_properties(buffer);
                hb_shape(static_cast<hb_font_t*>(emoji->shaper), buffer, nullptr, 0);
                unsigned count = 0;
                const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
                for (unsigned i = 0; i < count; ++i) {
                    // After shaping, the codepoint field holds a glyph index, not a character.
                    // Index 0 is the missing glyph and is left out.
                    if (infos[i].codepoint != 0) add(p, GetGlyph(emojiFace_, infos[i].codepoint));
                }
                hb_buffer_destroy(buffer);
                // If the colour font produced nothing, p is still untouched and the plain path
                // below takes over.
                if (p.count > 0) {
                    pieces.push_back(p);
                    continue;
                }
            }
        }
        for (uint32_t cp : cps) {
            if (IsInvisible(cp)) continue;
            size_t faceIndex = primary;
            FT_UInt index = FT_Get_Char_Index(static_cast<FT_Face>(faces_[primary].face), cp);
            // The search begins at 2, past the regular and bold fonts, and stops at the first font
            // that has the character. Fallback files are opened along the way, so text the main
            // font covers never opens one.
            for (size_t i = 2; index == 0 && i < faces_.size(); ++i) {
                if (const Face* f = OpenFace(i)) {
                    index = FT_Get_Char_Index(static_cast<FT_Face>(f->face), cp);
                    if (index != 0) faceIndex = i;
                }
            }
            // Not in any font: a width form is drawn as the plain character from the main font, so the
            // fullwidth letters and digits that Japanese input gives (the installed fonts lack them) read
            // as themselves, centred in a full-width cell as Japanese fonts draw them.
            if (index == 0) {
                const uint32_t form = WidthFormOf(cp);
                const FT_UInt formIndex =
                    form ? FT_Get_Char_Index(static_cast<FT_Face>(faces_[primary].face), form) : 0;
                if (formIndex != 0) {
                    const Glyph& g = GetGlyph(primary, formIndex);
                    add(p, g);
                    if (IsFullwidthForm(cp)) {
                        // A letter with an advance of 28 gets (48 - 28) / 2 = 10 pixels on each
                        // side and fills the 48-pixel cell. A glyph wider than the cell gets no
                        // padding.
                        const float pad = std::max(0.0f, BasePixelSize - g.advance) * 0.5f;
                        p.pad += pad;
                        p.advance += 2.0f * pad;
                    }
                    continue;
                }
            }
            add(p, GetGlyph(faceIndex, index));  // nowhere at all: the main font's missing-glyph box
        }
        // A character made up only of invisible code points still gives a piece, with no glyphs
        // and no width, so its bytes are kept in what WrapText returns.
        pieces.push_back(p);
    }
    return pieces;
}

float FontAtlas::LineWidth(const std::vector<Piece>& line, float fontSize) {
    float scale = fontSize / BasePixelSize, w = 0.0f;
    for (const Piece& p : line) w += p.advance * scale;
    return w;
}

// Places pieces greedily, moving the end of a line down when the next piece does not fit. A
// maxWidth of zero or less leaves only the newlines. There is at least one line, even for empty
// text, and a trailing newline adds an empty one.
std::vector<std::vector<FontAtlas::Piece>> FontAtlas::WrapLines(const std::vector<Piece>& text,
                                                                float fontSize, float maxWidth) const {
    // Where a line may end, by the Unicode line-breaking rules (UAX #14) over each character's first code
    // point: between words, and between Japanese characters except before small kana, 、。ー, closing
    // brackets and the like; never next to a word joiner. A character's marks never change that.
    std::vector<uint32_t> leads(text.size());
    for (size_t i = 0; i < text.size(); ++i) leads[i] = text[i].lead;
    std::vector<char> breaks(text.size(), UC_BREAK_PROHIBITED);
    // Entry i says whether a line may break before character i, not after it.
    if (!leads.empty()) u32_possible_linebreaks(leads.data(), leads.size(), "UTF-8", breaks.data());

    std::vector<std::vector<Piece>> lines(1);
    std::vector<size_t> firstIndex{0};  // per line: the index in `text` of its first piece
    const float scale = fontSize / BasePixelSize;
    float width = 0.0f;
    size_t breakAt = 0;  // in the current line: where it may end (0: nowhere yet)
    auto trimSpaces = [](std::vector<Piece>& line) {
        while (!line.empty() && line.back().lead == ' ') line.pop_back();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const Piece& piece = text[i];
        if (piece.lead == '\n') {
            lines.emplace_back();
            firstIndex.push_back(i + 1);
            width = 0.0f;
            breakAt = 0;
            continue;
        }
        auto& line = lines.back();
        // A break allowed before this piece falls at the line's present length. Later breaks
        // overwrite earlier ones, so the last one that fits is used.
        if (!line.empty() && breaks[i] != UC_BREAK_PROHIBITED) breakAt = line.size();
        const float adv = piece.advance * scale;
        // Spaces may run past the edge, because they are trimmed from the line's end. Testing for
        // an empty line lets a piece wider than maxWidth stand alone instead of being pushed down
        // for ever.
        if (maxWidth > 0 && width + adv > maxWidth && !line.empty() && piece.lead != ' ') {
            // The part after the last place the line may end moves down; a word longer than the whole
            // line is cut where it overflows.
            const size_t keep = breakAt > 0 ? breakAt : line.size();
            std::vector<Piece> carry(line.begin() + static_cast<std::ptrdiff_t>(keep), line.end());
            // Taken before the line is trimmed. Position k of the new line is then piece
            // carriedFrom + k of the text, which the search for breaks below relies on.
            const size_t carriedFrom = firstIndex.back() + keep;
            line.resize(keep);
            trimSpaces(line);
            // This can reallocate the vector and leave the reference `line` dangling, so the code
            // after it goes through lines.back().
            lines.push_back(std::move(carry));
            firstIndex.push_back(carriedFrom);
            width = LineWidth(lines.back(), fontSize);
            // The carried part may itself hold a place to break.
            breakAt = 0;
            // Starts at 1, since a break before the line's first piece would leave nothing above
            // it, and 0 already means no break.
            for (size_t k = 1; k < lines.back().size(); ++k)
                if (breaks[carriedFrom + k] != UC_BREAK_PROHIBITED) breakAt = k;
        }
        // A line never breaks before a space, so the spaces a break falls on end the line above, and go.
        lines.back().push_back(piece);
        width += adv;
    }
    // Done at the end for lines closed by a newline and for the last one; trailing spaces
    // therefore count neither in Measure nor in centring.
    for (auto& line : lines) trimSpaces(line);
    return lines;
}

// Cuts the lines out of the original bytes, so the text comes back unchanged apart from the
// newlines and the spaces trimmed at line ends.
std::vector<std::string> FontAtlas::WrapText(const std::string& utf8, float fontSize, bool bold,
                                             float maxWidth) const {
    std::vector<std::string> out;
    for (const auto& line : WrapLines(Shape(utf8, bold), fontSize, maxWidth)) {
        std::string text;
        for (const Piece& p : line) text += utf8.substr(p.begin, p.end - p.begin);
        out.push_back(std::move(text));
    }
    return out;
}

// Size of the text without wrapping: the widest line by the height of all lines. Empty text still
// has the height of one line.
glm::vec2 FontAtlas::Measure(const std::string& utf8, float fontSize, bool bold) const {
    auto lines = WrapLines(Shape(utf8, bold), fontSize, 0.0f);
    float w = 0.0f;
    for (const auto& l : lines) w = std::max(w, LineWidth(l, fontSize));
    return {w, LineHeight(fontSize) * static_cast<float>(lines.size())};
}

// Centres ascender plus descender in the line height, then goes down by the ascender. At size 10
// with the default metrics the line is 13 high and the box 10, so the baseline lies at 1.5 + 8.8 =
// 10.3.
float FontAtlas::BaselineOffset(float fontSize) const {
    const float scale = fontSize / BasePixelSize;
    return (LineHeight(fontSize) - (ascender_ + descender_) * scale) * 0.5f + ascender_ * scale;
}

// Wraps to the rectangle's width and walks a pen along each line. Alignments not tested for below
// start at the left or top edge. Nothing is clipped: a block taller than the rectangle sticks out,
// on both sides when centred vertically.
std::vector<GlyphQuad> FontAtlas::Layout(const std::string& utf8, float fontSize, bool bold,
                                         glm::vec2 rectMin, glm::vec2 rectMax, TextAlign align) const {
    std::vector<GlyphQuad> quads;
    float scale = fontSize / BasePixelSize;
    auto lines = WrapLines(Shape(utf8, bold), fontSize, rectMax.x - rectMin.x);
    float lineH = LineHeight(fontSize);
    float blockH = lineH * static_cast<float>(lines.size());
    float top = rectMin.y;
    bool middle =
        align == TextAlign::MiddleLeft || align == TextAlign::MiddleCenter || align == TextAlign::MiddleRight;
    // Two lines at size 20 make a block of 52; in a rectangle from 0 to 100 it starts at 24.
    if (middle) top = (rectMin.y + rectMax.y - blockH) * 0.5f;
    if (align == TextAlign::LowerCenter) top = rectMax.y - blockH;
    for (size_t li = 0; li < lines.size(); ++li) {
        float w = LineWidth(lines[li], fontSize);
        float x = rectMin.x;
        bool center = align == TextAlign::UpperCenter || align == TextAlign::MiddleCenter ||
                      align == TextAlign::LowerCenter;
        if (center) x = (rectMin.x + rectMax.x - w) * 0.5f;
        if (align == TextAlign::MiddleRight) x = rectMax.x - w;
        float baseline = top + lineH * static_cast<float>(li) + BaselineOffset(fontSize);
        for (const Piece& piece : lines[li]) {
            x += piece.pad * scale;
            for (int k = 0; k < piece.count; ++k) {
                const Glyph& g = *piece.glyphs[k];
                if (!g.empty) {
                    // The bearing's y is measured upward from the baseline while window y grows
                    // downward, hence the subtraction.
                    glm::vec2 mn(x + g.bearing.x * scale, baseline - g.bearing.y * scale);
                    // The atlas rectangle stays in unscaled atlas pixels; only the window
                    // rectangle follows the font size.
                    quads.push_back({mn, mn + g.size * scale, g.rect, g.color});
                }
                x += g.advance * scale;
            }
            // A piece without glyphs moves the pen by its whole advance, as with estimated text.
            // Otherwise the glyphs have moved it already and only the trailing pad is left.
            x += piece.count == 0 ? piece.advance * scale : piece.pad * scale;
        }
    }
    return quads;
}

}  // namespace quill::platform
