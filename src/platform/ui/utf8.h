// UTF-8 helpers for text editing: repair, code point counts, dropping the last code point, prefixes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

}  // namespace quill::platform::utf8
