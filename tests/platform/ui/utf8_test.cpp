// Grapheme clusters: where a user-perceived character starts, for the sequences a name field meets, and
// for ill-formed bytes, which count as one replacement character per maximal ill-formed part.
#include "platform/ui/utf8.h"

#include <gtest/gtest.h>

namespace quill::platform::utf8 {
namespace {

// Runs a table of short UTF-8 strings through GraphemeBoundaries and GraphemeCount and checks that
// the two agree. Boundaries are byte offsets, starting with 0 and ending with the length of the
// text, so n clusters give n + 1 entries.
TEST(Utf8, GraphemeBoundariesFollowTheExtendedClusterRules) {
    struct Case {
        const char* what;
        // Built from a plain literal, so a case with a zero byte in it would be cut short there.
        std::string text;
        // For the kana row, each code point takes three bytes: the first kana and its mark fill 0
        // to 6, the second kana 6 to 9.
        std::vector<size_t> bounds;
    };
    // A hex escape swallows every hex digit after it, which is why the stray continuation row
    // keeps its "b" in a separate literal.
    const Case cases[] = {
        {"empty", "", {0}},
        {"CR LF is one, LF CR is two", "\r\n\n\r", {0, 2, 3, 4}},
        {"a control breaks before a mark", "\x01\u0301", {0, 1, 3}},
        {"Hangul jamo L V T and a syllable LV with its T", "\u1100\u1161\u11A8\uAC00\u11A8", {0, 9, 15}},
        {"kana with a combining voiced mark", "\u304B\u3099\u3042", {0, 6, 9}},
        {"halfwidth kana and its voiced mark", "\uFF76\uFF9E", {0, 6}},
        {"a keycap", "1\uFE0F\u20E3a", {0, 7, 8}},
        {"the flag of England: a tag sequence",
         "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",
         {0, 28}},
        {"three regional indicators: a flag and a lone half", "\U0001F1EF\U0001F1F5\U0001F1EF", {0, 8, 12}},
        {"a heart on fire joined after its selector", "\u2764\uFE0F\u200D\U0001F525", {0, 13}},
        {"a joiner after a letter does not pull in the emoji", "a\u200D\U0001F525", {0, 4, 8}},
        {"a skin-toned coder", "\U0001F469\U0001F3FD\u200D\U0001F4BB", {0, 15}},
        {"a prepended Arabic number sign joins the next letter", "\u0600ab", {0, 3, 4}},
        {"a Thai spacing vowel joins its consonant", "\u0E01\u0E33", {0, 6}},
        {"a stray continuation byte stands alone",
         "a\x80\x80"
         "b",
         {0, 1, 2, 3, 4}},
        {"a truncated sequence is one part, and a mark after it joins it", "\xE3\x81\u0301x", {0, 4, 5}},
        {"an overlong lead and its continuation are two parts", "\xC0\xAF", {0, 1, 2}},
        {"a surrogate's three bytes are three parts", "\xED\xA0\x80", {0, 1, 2, 3}},
        {"a lead byte at the end", "ab\xF0\x9F", {0, 1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GraphemeBoundaries(c.text), c.bounds);
        // Empty text has the single boundary 0 and so counts zero clusters; an empty list here
        // would wrap around.
        EXPECT_EQ(GraphemeCount(c.text), c.bounds.size() - 1);
    }
}

}  // namespace
}  // namespace quill::platform::utf8
