// Line breaking with the real font: words stay whole, and no line starts with what the line-breaking rules
// keep off a line's start (small kana, 、。ー, closing brackets, ！？), in every string of both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "build_config.h"
#include "platform/render/font_atlas.h"
#include "platform/ui/utf8.h"

namespace quill::platform {
namespace {

const FontAtlas& Font() {
    static const FontAtlas font(FontAtlas::DefaultRegularPath(), FontAtlas::DefaultBoldPath());
    return font;
}

const std::vector<uint32_t>& NeverStartsALine() {
    static const std::vector<uint32_t> cps = DecodeUtf8(
        "、。，．・：；？！ー…‥）」』】〕〉》ゝゞヽヾ々ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
        ",.;:!?)]}%");
    return cps;
}
const std::vector<uint32_t>& NeverEndsALine() {
    static const std::vector<uint32_t> cps = DecodeUtf8("「『（【〔〈《([{");
    return cps;
}

bool OneOf(uint32_t cp, const std::vector<uint32_t>& set) {
    return std::find(set.begin(), set.end(), cp) != set.end();
}

// The strings of one table, with their variables filled in as the game fills them.
std::vector<std::string> Table(const std::string& locale, const std::string& file) {
    std::ifstream in(std::filesystem::path(QUILL_ASSET_DIR) / "strings" / locale / file);
    const nlohmann::json json = nlohmann::json::parse(in);
    std::vector<std::string> out;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) continue;
        std::string text = value.get<std::string>();
        for (const auto& [name, with] :
             {std::pair<std::string, std::string>{"{name}", "Mochi"}, {"{growthSize:.3f}", "0.123"}}) {
            for (size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), with);
        }
        out.push_back(text);
    }
    return out;
}

std::string WithoutSpaces(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n'; }), s.end());
    return s;
}

// Every string of the opening and the screens, each at the widths it meets: the message dialog, the growth
// notice and a narrow box that forces many breaks.
TEST(LineBreaking, NoLineStartsWithACharacterTheRulesKeepOffIt) {
    ASSERT_TRUE(Font().Loaded()) << "the M+ font is missing";
    struct Box {
        float width, fontSize;
    };
    const Box boxes[] = {{860, 46}, {400, 36}, {300, 46}, {190, 36}};
    int broken = 0;
    for (const std::string locale : {"en", "ja"}) {
        for (const std::string file : {"opening.json", "ui.json", "common.json"}) {
            for (const std::string& text : Table(locale, file)) {
                for (const Box& box : boxes) {
                    SCOPED_TRACE(locale + " at " + std::to_string(box.width) + ": " + text);
                    const std::vector<std::string> lines =
                        Font().WrapText(text, box.fontSize, false, box.width);
                    std::string joined;
                    for (size_t i = 0; i < lines.size(); ++i) {
                        joined += lines[i];
                        const std::vector<uint32_t> cps = DecodeUtf8(lines[i]);
                        if (cps.empty()) continue;
                        EXPECT_NE(cps.front(), ' ') << "line " << i << ": " << lines[i];
                        EXPECT_NE(cps.back(), ' ') << "line " << i << ": " << lines[i];
                        if (i > 0) {
                            EXPECT_FALSE(OneOf(cps.front(), NeverStartsALine())) << lines[i];
                        }
                        if (i + 1 < lines.size()) {
                            EXPECT_FALSE(OneOf(cps.back(), NeverEndsALine())) << lines[i];
                        }
                        // Latin words move whole, or break after a hyphen; only a word wider than the whole
                        // box is cut where it overflows.
                        const bool wrapped = i + 1 < lines.size() && !lines[i + 1].empty() &&
                                             text.find(lines[i] + "\n") == std::string::npos;
                        if (wrapped && locale == "en" && lines[i].back() != '-' &&
                            lines[i].find(' ') != std::string::npos) {
                            EXPECT_NE(text.find(lines[i] + " "), std::string::npos)
                                << "word cut: " << lines[i];
                        }
                    }
                    EXPECT_EQ(WithoutSpaces(joined), WithoutSpaces(text)) << "nothing lost or doubled";
                    broken += static_cast<int>(lines.size()) - 1;
                }
            }
        }
    }
    EXPECT_GT(broken, 100) << "the narrow boxes do break lines";
}

TEST(LineBreaking, JapaneseBreaksBeforeWhatMayStartALineAndKeepsJoinedWordsWhole) {
    ASSERT_TRUE(Font().Loaded());
    const float size = 40;
    struct Case {
        const char* text;
        const char* fits;  // the box ends half-way through the character after this
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // A small kana never starts a line: the kana before it comes down with it.
        {"クローバーがしげっています。", "クローバーがしげ", {"クローバーがし", "げっています。"}},
        // Nor do the long-vowel mark, the full stop and a closing bracket.
        {"あいうえおかきクーと", "あいうえおかきク", {"あいうえおかき", "クーと"}},
        {"あいうえおかき。と", "あいうえおかき", {"あいうえおか", "き。と"}},
        {"「あいうえおか」と", "「あいうえおか", {"「あいうえお", "か」と"}},
        // An opening bracket does not end one.
        {"あいうえお「かき」", "あいうえお「", {"あいうえお", "「かき」"}},
        // Word joiners hold a word together, as the growth notice's does.
        {"あいうえお大\u2060き\u2060くなった",
         "あいうえお大\u2060き",
         {"あいうえお", "大\u2060き\u2060くなった"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text, fits = c.fits;
        const std::vector<size_t> next = utf8::GraphemeBoundaries(text.substr(fits.size()));
        ASSERT_GE(next.size(), 2u);
        const float before = Font().Measure(fits, size, false).x;
        const float after = Font().Measure(text.substr(0, fits.size() + next[1]), size, false).x;
        EXPECT_EQ(Font().WrapText(text, size, false, 0.5f * (before + after)), c.lines);
    }
}

TEST(LineBreaking, TheGrowthNoticeKeepsItsWordsWhole) {
    ASSERT_TRUE(Font().Loaded());
    const std::vector<std::string> ui = Table("ja", "ui.json");
    const auto notice = std::find_if(
        ui.begin(), ui.end(), [](const std::string& s) { return s.find("0.123cm") != std::string::npos; });
    ASSERT_NE(notice, ui.end());
    // The notice's label: 400 units wide at 36, for every size of the growth.
    for (const std::string size : {"0.123", "12.345", "0.000"}) {
        std::string text = *notice;
        text.replace(text.find("0.123"), 5, size);
        const std::vector<std::string> lines = Font().WrapText(text, 36, false, 400);
        SCOPED_TRACE(text);
        EXPECT_LE(lines.size(), 2u) << "it fits its two lines";
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("大\u2060き"), line.find("大")) << line;
            EXPECT_TRUE(line.find("大") == std::string::npos || line.find("く") != std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace quill::platform
