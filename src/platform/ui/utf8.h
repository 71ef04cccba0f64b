// UTF-8 helpers for text editing: repair, code point counts, prefixes, and user-perceived characters
// (grapheme clusters: a family emoji, a flag or a letter with its accents is one).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quill::platform::utf8 {

// The text with each ill-formed sequence (stray, truncated, overlong, surrogate or past U+10FFFF) replaced
// by U+FFFD, one per maximal ill-formed part as the Unicode standard recommends; valid text is unchanged.
std::string Repaired(std::string_view text);
// Lead bytes (and stray bytes) count; continuation bytes belong to the code point before them.
size_t CodePointCount(std::string_view text);
// Removes the last code point; false when the text was empty.
bool PopBack(std::string& text);
// The first `codePoints` code points.
std::string_view Prefix(std::string_view text, size_t codePoints);

// Byte offsets where each grapheme cluster starts (Unicode's extended grapheme clusters), plus the
// text's size at the end; {0} for an empty text.
std::vector<size_t> GraphemeBoundaries(std::string_view text);
size_t GraphemeCount(std::string_view text);
// The first `clusters` grapheme clusters.
std::string_view GraphemePrefix(std::string_view text, size_t clusters);
// Removes the last grapheme cluster; false when the text was empty.
bool PopBackGrapheme(std::string& text);

}  // namespace quill::platform::utf8
