// UTF-8 code point arithmetic, and grapheme clusters through libunistring's extended cluster rules.
#include "platform/ui/utf8.h"

#include <unigbrk.h>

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

// The sequence starting at `i`: its code point and length, or U+FFFD and the length of the maximal
// ill-formed part (at least one byte).
struct Decoded {
    ucs4_t codePoint;
    size_t length;
    bool valid;
};

Decoded DecodeAt(std::string_view text, size_t i) {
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
    if (good == 0 || good < static_cast<size_t>(lead.length)) return {0xFFFD, good > 0 ? good : 1, false};
    const auto first = static_cast<unsigned char>(text[i]);
    ucs4_t cp = good == 1 ? first : first & (0x7Fu >> good);
    for (size_t k = 1; k < good; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    return {cp, good, true};
}

}  // namespace

std::string Repaired(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const Decoded d = DecodeAt(text, i);
        out.append(d.valid ? text.substr(i, d.length) : Replacement);
        i += d.length;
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
    // Decoded first so that each ill-formed part is one U+FFFD, as Repaired() would make it.
    std::vector<ucs4_t> codePoints;
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
        const Decoded d = DecodeAt(text, i);
        codePoints.push_back(d.codePoint);
        starts.push_back(i);
        i += d.length;
    }
    std::vector<char> breaks(codePoints.size());
    u32_grapheme_breaks(codePoints.data(), codePoints.size(), breaks.data());
    std::vector<size_t> bounds{0};
    for (size_t k = 1; k < codePoints.size(); ++k) {
        if (breaks[k]) bounds.push_back(starts[k]);
    }
    if (!text.empty()) bounds.push_back(text.size());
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
