// Names of the piece keys.
#include "minigames/puzzle/piece_key.h"

#include <algorithm>

namespace quill {
namespace {

// Turns piece keys into names and back through one table indexed by the key's value, so its order
// must follow the enum.
constexpr std::array<std::string_view, PieceKeyCount> PieceKeyNames = {
    "piece_1", "piece_2",  "piece_3",  "piece_4",  "piece_5",  "piece_6",  "piece_7",  "piece_8",
    "piece_9", "piece_10", "piece_11", "piece_12", "piece_13", "piece_14", "piece_15", "piece_16",
};

// ASCII only, independent of the C locale: every name is ASCII.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b, bool ignoreCase) {
    if (!ignoreCase) return a == b;
    // Lengths must match too, so "piece_1" is not taken for "piece_10".
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace

const std::array<PieceKey, PieceKeyCount>& AllPieceKeys() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const auto keys = [] {
        std::array<PieceKey, PieceKeyCount> all{};
        for (int32_t i = 0; i < PieceKeyCount; ++i) all[static_cast<size_t>(i)] = static_cast<PieceKey>(i);
        return all;
    }();
    return keys;
}

std::string_view PieceKeyName(PieceKey key) {
    auto value = static_cast<int32_t>(key);
    // A number cast to PieceKey can lie outside 0 to 15; it gets an empty name instead of reading
    // past the table.
    if (value < 0 || value >= PieceKeyCount) return {};
    return PieceKeyNames[static_cast<size_t>(value)];
}

std::optional<PieceKey> ParsePieceKey(std::string_view name, bool ignoreCase) {
    for (size_t i = 0; i < PieceKeyNames.size(); ++i) {
        // The index is the key: "piece_10" matches at i = 9, the value of PieceKey::piece_10.
        if (SameName(PieceKeyNames[i], name, ignoreCase)) return static_cast<PieceKey>(i);
    }
    return std::nullopt;
}

}  // namespace quill
