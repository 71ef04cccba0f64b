// Base64 encoding and strict decoding.
#include "foundation/base64.h"

#include <array>

namespace quill::base64 {
namespace {

// Converts bytes to Base64 text and back, three bytes to four characters. Both directions gather a
// group in the low 24 bits of an integer, first byte on top, and cut it into pieces of 6 or 8
// bits. The decode table is derived from Alphabet at compile time, so the two cannot drift apart.
// Empty input gives empty output both ways.
constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t NotInAlphabet = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    // Zero is the value of 'A', so a table left zeroed would accept every character.
    table.fill(NotInAlphabet);
    for (size_t i = 0; i < Alphabet.size(); ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr auto DecodeTable = MakeDecodeTable();

}  // namespace

std::string Encode(std::span<const uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += Alphabet[(group >> 18) & 0x3F];
        text += Alphabet[(group >> 12) & 0x3F];
        text += Alphabet[(group >> 6) & 0x3F];
        text += Alphabet[group & 0x3F];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits. The single byte 0x4D becomes 0x4D0000, whose top
        // sextets are 19 and 16: "TQ==".
        uint32_t group = uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= uint32_t{bytes[i + 1]} << 8;
        text += Alphabet[(group >> 18) & 0x3F];
        text += Alphabet[(group >> 12) & 0x3F];
        text += rest == 2 ? Alphabet[(group >> 6) & 0x3F] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<uint8_t>> Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        size_t padding = 0;
        // Only the last group may be padded. An '=' anywhere else reaches the table lookup below
        // and is refused there, as in "A=BC".
        if (last) padding = text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0;
        uint32_t group = 0;
        for (size_t j = 0; j < 4 - padding; ++j) {
            int8_t sextet = DecodeTable[static_cast<unsigned char>(text[i + j])];
            if (sextet == NotInAlphabet) return std::nullopt;
            group |= static_cast<uint32_t>(sextet) << (18 - 6 * j);
        }
        // Non-zero leftover bits would let two texts stand for the same bytes.
        if (padding == 1 && (group & 0xFF) != 0) return std::nullopt;
        // "TR==" gives 0x4D1000, whose low 16 bits are not zero, so it is refused; "TQ==" is the
        // one text for 0x4D.
        if (padding == 2 && (group & 0xFFFF) != 0) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(group >> 16));
        if (padding < 2) bytes.push_back(static_cast<uint8_t>(group >> 8));
        if (padding < 1) bytes.push_back(static_cast<uint8_t>(group));
    }
    return bytes;
}

}  // namespace quill::base64
