// Text layout with the real font: lines sit centred in their line boxes, so labels stay inside what holds
// them.
#include "platform/render/font_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quill::platform {
namespace {

struct Ink {
    float top = 1e9f, bottom = -1e9f;
};

Ink InkOf(const std::vector<GlyphQuad>& quads) {
    Ink ink;
    for (const GlyphQuad& q : quads) {
        ink.top = std::min(ink.top, q.min.y);
        ink.bottom = std::max(ink.bottom, q.max.y);
    }
    return ink;
}

const FontAtlas& Font() {
    static const FontAtlas font(FontAtlas::DefaultRegularPath(), FontAtlas::DefaultBoldPath());
    return font;
}

TEST(FontAtlas, ALabelSitsInTheMiddleOfItsBox) {
    ASSERT_TRUE(Font().Loaded()) << "the M+ font is missing";
    struct Case {
        const char* text;
        bool bold;
    };
    // Capitals and kanji have no descenders: their ink is what the eye centres.
    for (const Case& c : {Case{"REGISTER", true}, Case{"決定", true}, Case{"HELLO", false}}) {
        SCOPED_TRACE(c.text);
        const float size = 48.0f;
        // A button-shaped box: the text is centred in it with room above and below.
        const glm::vec2 min(0.0f, 100.0f), max(420.0f, 230.0f);
        Ink ink = InkOf(Font().Layout(c.text, size, c.bold, min, max, TextAlign::MiddleCenter));
        ASSERT_LT(ink.top, ink.bottom);
        const float above = ink.top - min.y, below = max.y - ink.bottom;
        EXPECT_NEAR(above, below, 0.12f * size);
        EXPECT_GT(std::min(above, below), 0.5f * size);
    }
}

TEST(FontAtlas, DescendersOfEveryLineStayInsideABoxOfThatManyLines) {
    ASSERT_TRUE(Font().Loaded());
    for (int lines : {1, 2, 3}) {
        SCOPED_TRACE(lines);
        std::string text = "Jumpy";
        for (int i = 1; i < lines; ++i) text += "\nJumpy";
        const float size = 44.0f;
        const glm::vec2 min(0.0f, 0.0f);
        const glm::vec2 max(600.0f, Font().Measure(text, size, false).y);
        Ink ink = InkOf(Font().Layout(text, size, false, min, max, TextAlign::UpperLeft));
        EXPECT_GE(ink.top, min.y);
        EXPECT_LE(ink.bottom, max.y);
    }
}

TEST(FontAtlas, TheBaselineCentresTheDesignBoxInTheLine) {
    ASSERT_TRUE(Font().Loaded());
    // M+ 1 draws its glyphs in a box 0.88 em above and 0.12 em below the baseline; lines are 1.3 em.
    EXPECT_NEAR(Font().BaselineOffset(100.0f), 15.0f + 88.0f, 0.5f);
}

// No installed font has the fullwidth forms that Japanese input gives for Latin letters and digits: they
// are drawn as the plain glyphs, each centred in a full-width cell, and halfwidth kana as the plain kana,
// never as the missing-glyph box.
TEST(FontAtlas, WidthFormsDrawAsTheirPlainCharacters) {
    ASSERT_TRUE(Font().Loaded());
    const float size = 48.0f;
    const glm::vec2 min(0.0f), max(2000.0f, 100.0f);
    struct Case {
        const char* form;
        const char* plain;
        bool fullwidth;
    };
    for (const Case& c :
         {Case{"Ｗ", "W", true}, Case{"Ａ", "A", true}, Case{"ｚ", "z", true}, Case{"ｱ", "ア", false}}) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.plain << (bold ? " bold" : ""));
            const auto form = Font().Layout(c.form, size, bold, min, max, TextAlign::UpperLeft);
            const auto plain = Font().Layout(c.plain, size, bold, min, max, TextAlign::UpperLeft);
            ASSERT_EQ(form.size(), 1u);
            ASSERT_EQ(plain.size(), 1u);
            EXPECT_EQ(form[0].atlasRect, plain[0].atlasRect);
            EXPECT_EQ(form[0].max - form[0].min, plain[0].max - plain[0].min);
            if (!c.fullwidth) continue;
            const std::string three = std::string(c.form) + c.form + c.form;
            EXPECT_NEAR(Font().Measure(three, size, bold).x, 3.0f * size, 0.5f);
            const float mid = (form[0].min.x + form[0].max.x) * 0.5f;
            EXPECT_NEAR(mid, 0.5f * size, 0.1f * size) << "centred in its cell";
        }
    }
}

// Characters that are emoji by default come from the colour font; those that are text by default only with
// the emoji selector, and the text selector turns an emoji back into a plain glyph.
TEST(FontAtlas, EmojiByDefaultOrBySelectorDrawInColour) {
    ASSERT_TRUE(Font().Loaded());
    struct Case {
        const char* text;
        bool color;
    };
    for (const Case& c :
         {Case{"\u231A", true}, Case{"\u231A\uFE0E", false}, Case{"\U0001F407", true},
          Case{"\U0001FAE8", true}, Case{"\u2728", true}, Case{"\u263A", false}, Case{"\u263A\uFE0F", true},
          Case{"\u2764", false}, Case{"\u00A9", false}, Case{"#", false}, Case{"\u3042", false}}) {
        SCOPED_TRACE(c.text);
        const auto quads = Font().Layout(c.text, 48.0f, false, glm::vec2(0.0f), glm::vec2(2000.0f, 100.0f),
                                         TextAlign::UpperLeft);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].color, c.color);
    }
}

}  // namespace
}  // namespace quill::platform
