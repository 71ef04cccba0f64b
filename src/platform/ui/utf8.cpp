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
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// Bytes of the sequence a lead byte opens (0: not a lead byte) and the range its second byte must fall in,
// which rules out overlong forms, surrogates and code points past U+10FFFF.
struct Lead {
    int length;
    unsigned char secondMin, secondMax;
};

Lead LeadOf(unsigned char b) {
    if (b < 0x80) return {1, 0, 0};
    if (b < 0xC2) return {0, 0, 0};
    if (b < 0xE0) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b < 0xF0) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b < 0xF4) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

std::string Repaired(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const Lead lead = LeadOf(static_cast<unsigned char>(text[i]));
        // How many bytes from i form a valid prefix of the sequence.
        size_t good = lead.length > 0 ? 1 : 0;
        while (good > 0 && good < static_cast<size_t>(lead.length) && i + good < text.size()) {
            const auto b = static_cast<unsigned char>(text[i + good]);
            const bool fits =
                good == 1 ? b >= lead.secondMin && b <= lead.secondMax : IsContinuation(text[i + good]);
            if (!fits) break;
            ++good;
        }
        if (good > 0 && good == static_cast<size_t>(lead.length)) {
            out.append(text.substr(i, good));
            i += good;
        } else {
            out.append(Replacement);
            i += good > 0 ? good : 1;
        }
    }
    return out;
}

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
