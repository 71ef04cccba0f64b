// The piece keys of a puzzle: piece_1 .. piece_16, which also name the piece objects and the stored progress.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quill {

// value = piece number - 1; stored by value in the progress dictionary.
enum class PieceKey : int32_t {
    piece_1 = 0,
    piece_2 = 1,
    piece_3 = 2,
    piece_4 = 3,
    piece_5 = 4,
    piece_6 = 5,
    piece_7 = 6,
    piece_8 = 7,
    piece_9 = 8,
    piece_10 = 9,
    piece_11 = 10,
    piece_12 = 11,
    piece_13 = 12,
    piece_14 = 13,
    piece_15 = 14,
    piece_16 = 15,
};

inline constexpr int32_t PieceKeyCount = 16;

// Every key in value order.
const std::array<PieceKey, PieceKeyCount>& AllPieceKeys();

// The enumerator's name ("piece_1"); empty for a value outside the enumeration.
std::string_view PieceKeyName(PieceKey key);

// The key named by `name` (names only, no numbers); ASCII case is ignored on request.
std::optional<PieceKey> ParsePieceKey(std::string_view name, bool ignoreCase);

}  // namespace quill
