// UTF-8 code point arithmetic.
#include "platform/ui/utf8.h"

namespace quill::platform::utf8 {

namespace {
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(text[i]) || i == 0) ++count;
    }
    return count;
}

bool PopBack(std::string& text) {
    if (text.empty()) return false;
    while (text.size() > 1 && IsContinuation(text.back())) text.pop_back();
    text.pop_back();
    return true;
}

std::string_view Prefix(std::string_view text, size_t codePoints) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(text[i]) || i == 0) {
            if (seen == codePoints) return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}

}  // namespace quill::platform::utf8
