// AnimKey: the rabbit's clips; each value's name is the clip's name and its player state's.
#pragma once

#include <cstdint>

#include "platform/enum/enum_names.h"

namespace quill {

// Numbers the clips from 0 to 41 without gaps and pairs them with a table of names in the same
// order, from which the key count is taken. The acts and waits pass these keys to the animation
// player. Because values match positions in the name table, a key inserted in the middle means
// renumbering those after it and inserting its name at the same place; appending at the end leaves
// existing values alone.
enum class AnimKey : int32_t {
    Loco_Walk = 0,
    Lying_00_Loop = 1,
    Lying_01 = 2,
    Lying_02 = 3,
    Lying_Cleaning = 4,
    Sitting_00_Loop = 5,
    Sitting_01 = 6,
    Sitting_02 = 7,
    Sitting_03_Chewing = 8,
    Sitting_04_Sniffing = 9,
    Sitting_Cleaning = 10,
    Sitting_DiggingL = 11,
    Sitting_DiggingR = 12,
    Sitting_Eating_01 = 13,
    Sitting_Scratching = 14,
    Stand_00_Loop = 15,
    Stand_01 = 16,
    Stand_02 = 17,
    StandAlerted_00 = 18,
    StandAlerted_01 = 19,
    StandAlerted_02 = 20,
    StandAlerted_Checking = 21,
    StandHind_00 = 22,
    StandHind_01 = 23,
    Trans_Lying_to_Sitting = 24,
    Trans_Lying_to_StandHind = 25,
    Trans_Sitting_to_Lying = 26,
    Trans_Sitting_to_Stand = 27,
    Trans_Sitting_to_StandHind = 28,
    Trans_Stand_to_Sitting = 29,
    Trans_StandAlerted_to_StandHind = 30,
    Trans_StandHind_to_Lying = 31,
    Trans_StandHind_to_Sitting = 32,
    Trans_StandHind_to_StandAlerted = 33,
    Trans_TurnL90 = 34,
    Trans_TurnL90_OnSpot = 35,
    Trans_TurnR90 = 36,
    Trans_TurnR90_OnSpot = 37,
    Trans_WalkStart = 38,
    Trans_WalkStop = 39,
    Add_Look_Up = 40,
    Attack_LegsFront_01 = 41,
};

// The clip names, in value order.
inline constexpr auto AnimKeyNames = platform::MakeEnumNames<AnimKey>(
    "Loco_Walk", "Lying_00_Loop", "Lying_01", "Lying_02", "Lying_Cleaning", "Sitting_00_Loop", "Sitting_01",
    "Sitting_02", "Sitting_03_Chewing", "Sitting_04_Sniffing", "Sitting_Cleaning", "Sitting_DiggingL",
    "Sitting_DiggingR", "Sitting_Eating_01", "Sitting_Scratching", "Stand_00_Loop", "Stand_01", "Stand_02",
    "StandAlerted_00", "StandAlerted_01", "StandAlerted_02", "StandAlerted_Checking", "StandHind_00",
    "StandHind_01", "Trans_Lying_to_Sitting", "Trans_Lying_to_StandHind", "Trans_Sitting_to_Lying",
    "Trans_Sitting_to_Stand", "Trans_Sitting_to_StandHind", "Trans_Stand_to_Sitting",
    "Trans_StandAlerted_to_StandHind", "Trans_StandHind_to_Lying", "Trans_StandHind_to_Sitting",
    "Trans_StandHind_to_StandAlerted", "Trans_TurnL90", "Trans_TurnL90_OnSpot", "Trans_TurnR90",
    "Trans_TurnR90_OnSpot", "Trans_WalkStart", "Trans_WalkStop", "Add_Look_Up", "Attack_LegsFront_01");
// The parameter is unnamed because only its type matters: it selects this overload for AnimKey,
// and an unqualified call finds it through the enum's namespace.
constexpr const auto& NamesOf(AnimKey) {
    return AnimKeyNames;
}
// Checks the last key at compile time: a name dropped or doubled earlier shifts the rest, and
// position 41 no longer matches.
static_assert(AnimKeyNames.Name(AnimKey::Attack_LegsFront_01) == "Attack_LegsFront_01");

// Taken from the table, currently 42, so it grows with the names and sizes the array in
// AllAnimKeys.
inline constexpr int AnimKeyCount = static_cast<int>(AnimKeyNames.size());

}  // namespace quill
