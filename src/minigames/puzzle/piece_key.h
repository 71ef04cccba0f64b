// The piece keys of a puzzle: piece_1 .. piece_16, which also name the piece objects and the stored progress.
#pragma once

#include <cstdint>

#include "foundation/stored_enum.h"
#include "platform/enum/enum_names.h"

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

// The names, in value order.
inline constexpr auto PieceKeyNames = platform::MakeEnumNames<PieceKey>(
    "piece_1", "piece_2", "piece_3", "piece_4", "piece_5", "piece_6", "piece_7", "piece_8", "piece_9",
    "piece_10", "piece_11", "piece_12", "piece_13", "piece_14", "piece_15", "piece_16");
constexpr const auto& NamesOf(PieceKey) {
    return PieceKeyNames;
}
static_assert(PieceKeyNames.Name(PieceKey::piece_16) == "piece_16");

inline constexpr int32_t PieceKeyCount = static_cast<int32_t>(PieceKeyNames.size());

template <>
struct StoredEnum<PieceKey> {
    static constexpr std::string_view typeName = "Quill.PieceKey";
    static constexpr int32_t count = PieceKeyCount;
};

}  // namespace quill
