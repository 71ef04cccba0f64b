// UTF-8 code point arithmetic, and grapheme clusters through ICU's character break iterator.
#include "platform/ui/utf8.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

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

std::vector<size_t> GraphemeBoundaries(std::string_view text) {
    std::vector<size_t> bounds{0};
    if (text.empty()) return bounds;
    UErrorCode status = U_ZERO_ERROR;
    // ICU reads the UTF-8 in place; ill-formed bytes count as one U+FFFD each.
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::unique_ptr<UText, decltype(&utext_close)> utGuard(ut, &utext_close);
    UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> itGuard(it, &ubrk_close);
    if (U_SUCCESS(status)) ubrk_setUText(it, ut, &status);
    if (U_FAILURE(status)) {  // no break data: one cluster per code point
        for (size_t i = 1; i < text.size(); ++i) {
            if (!IsContinuation(text[i])) bounds.push_back(i);
        }
        bounds.push_back(text.size());
        return bounds;
    }
    for (int32_t b = ubrk_next(it); b != UBRK_DONE; b = ubrk_next(it))
        bounds.push_back(static_cast<size_t>(b));
    if (bounds.back() != text.size()) bounds.push_back(text.size());
    return bounds;
}

size_t GraphemeCount(std::string_view text) {
    return GraphemeBoundaries(text).size() - 1;
}

std::string_view GraphemePrefix(std::string_view text, size_t clusters) {
    const std::vector<size_t> bounds = GraphemeBoundaries(text);
    return clusters + 1 >= bounds.size() ? text : text.substr(0, bounds[clusters]);
}

bool PopBackGrapheme(std::string& text) {
    if (text.empty()) return false;
    const std::vector<size_t> bounds = GraphemeBoundaries(text);
    text.resize(bounds[bounds.size() - 2]);
    return true;
}

}  // namespace quill::platform::utf8
