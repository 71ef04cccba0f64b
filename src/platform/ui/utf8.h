// UTF-8 helpers for text editing: code point counts, dropping the last code point, prefixes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quill::platform::utf8 {

// Lead bytes (and stray bytes) count; continuation bytes belong to the code point before them.
size_t CodePointCount(std::string_view text);
// Removes the last code point; false when the text was empty.
bool PopBack(std::string& text);
// The first `codePoints` code points.
std::string_view Prefix(std::string_view text, size_t codePoints);

}  // namespace quill::platform::utf8
