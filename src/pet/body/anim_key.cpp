// Clip names of the AnimKey values.
#include "pet/body/anim_key.h"

namespace quill {

// Maps a clip key to its name and lists the keys in value order. The switch and the array are
// separate hand-written lists, so a new key needs an entry in both, as well as in the enum and the
// name table of the header. The returned views point at string literals and stay valid for the
// whole run.
std::string_view AnimKeyName(AnimKey key) {
    // There is no default label, which lets a compiler that checks enum switches report a key that
    // has no case.
    switch (key) {
        // TurnToward fades to this clip for the length of a turn, although the pet stays where it
        // is.
        case AnimKey::Loco_Walk:
            return "Loco_Walk";
        // Both lying acts hold this clip for 5 s at a time between the clips that they play to the
        // end.
        case AnimKey::Lying_00_Loop:
            return "Lying_00_Loop";
        case AnimKey::Lying_01:
            return "Lying_01";
        // Shared by Lying, as its second played-through clip, and LyingCleaning, as its first.
        case AnimKey::Lying_02:
            return "Lying_02";
        case AnimKey::Lying_Cleaning:
            return "Lying_Cleaning";
        // The resting pose that the acts and waits meet in: Sitting and SittingScratching start on
        // it, and GameOverWait and ReviewRequestWait fade to it before they end.
        case AnimKey::Sitting_00_Loop:
            return "Sitting_00_Loop";
        case AnimKey::Sitting_01:
            return "Sitting_01";
        case AnimKey::Sitting_02:
            return "Sitting_02";
        case AnimKey::Sitting_03_Chewing:
            return "Sitting_03_Chewing";
        // Drawn by the opening's idle clips but not used by the Sitting act, whose cycle has
        // Sitting_Cleaning instead.
        case AnimKey::Sitting_04_Sniffing:
            return "Sitting_04_Sniffing";
        case AnimKey::Sitting_Cleaning:
            return "Sitting_Cleaning";
        case AnimKey::Sitting_DiggingL:
            return "Sitting_DiggingL";
        case AnimKey::Sitting_DiggingR:
            return "Sitting_DiggingR";
        case AnimKey::Sitting_Eating_01:
            return "Sitting_Eating_01";
        case AnimKey::Sitting_Scratching:
            return "Sitting_Scratching";
        // Stand holds this three times for 5 s, which makes 15 s of its length.
        case AnimKey::Stand_00_Loop:
            return "Stand_00_Loop";
        case AnimKey::Stand_01:
            return "Stand_01";
        case AnimKey::Stand_02:
            return "Stand_02";
        // Follows the rise to the hind legs directly in StandAlert; no separate transition is
        // played between them.
        case AnimKey::StandAlerted_00:
            return "StandAlerted_00";
        case AnimKey::StandAlerted_01:
            return "StandAlerted_01";
        case AnimKey::StandAlerted_02:
            return "StandAlerted_02";
        case AnimKey::StandAlerted_Checking:
            return "StandAlerted_Checking";
        case AnimKey::StandHind_00:
            return "StandHind_00";
        case AnimKey::StandHind_01:
            return "StandHind_01";
        // Closing clip of both Lying and LyingCleaning, undoing the transition that opens their
        // prologues.
        case AnimKey::Trans_Lying_to_Sitting:
            return "Trans_Lying_to_Sitting";
        case AnimKey::Trans_Lying_to_StandHind:
            return "Trans_Lying_to_StandHind";
        case AnimKey::Trans_Sitting_to_Lying:
            return "Trans_Sitting_to_Lying";
        // Stand starts this with FadeOnly, so it never waits for the clip's end.
        case AnimKey::Trans_Sitting_to_Stand:
            return "Trans_Sitting_to_Stand";
        // Opens StandAlert as well as StandHind, so a change to this clip's length shifts both
        // acts.
        case AnimKey::Trans_Sitting_to_StandHind:
            return "Trans_Sitting_to_StandHind";
        // Played by Stand's Finish, which waits one frame and not for the clip to end.
        case AnimKey::Trans_Stand_to_Sitting:
            return "Trans_Stand_to_Sitting";
        case AnimKey::Trans_StandAlerted_to_StandHind:
            return "Trans_StandAlerted_to_StandHind";
        case AnimKey::Trans_StandHind_to_Lying:
            return "Trans_StandHind_to_Lying";
        // The shared way down for StandAlert and StandHind, which is why their Finish looks the
        // same.
        case AnimKey::Trans_StandHind_to_Sitting:
            return "Trans_StandHind_to_Sitting";
        case AnimKey::Trans_StandHind_to_StandAlerted:
            return "Trans_StandHind_to_StandAlerted";
        // The turning clips are not what TurnToward uses; it rotates by tween over the walk clip.
        case AnimKey::Trans_TurnL90:
            return "Trans_TurnL90";
        case AnimKey::Trans_TurnL90_OnSpot:
            return "Trans_TurnL90_OnSpot";
        case AnimKey::Trans_TurnR90:
            return "Trans_TurnR90";
        case AnimKey::Trans_TurnR90_OnSpot:
            return "Trans_TurnR90_OnSpot";
        case AnimKey::Trans_WalkStart:
            return "Trans_WalkStart";
        case AnimKey::Trans_WalkStop:
            return "Trans_WalkStop";
        case AnimKey::Add_Look_Up:
            return "Add_Look_Up";
        // The highest value, 41. Counting from 0, that makes 42 keys, the size of the array below.
        case AnimKey::Attack_LegsFront_01:
            return "Attack_LegsFront_01";
    }
    // Reached when the argument matches no enumerator, for instance static_cast<AnimKey>(42). The
    // caller gets an empty view, not an error, so it has to check for that itself.
    return "";
}

// Gives the keys for iteration, with each key at the index equal to its value: index 5 holds
// Sitting_00_Loop. Keep that order when adding one.
const std::array<AnimKey, AnimKeyCount>& AllAnimKeys() {
    // Built on the first call and kept until the program ends, so the reference stays good. The
    // size comes from the header's name table: too many entries here fail to compile, while a
    // missing one leaves a zero at the tail, which reads as Loco_Walk.
    static const std::array<AnimKey, AnimKeyCount> keys = {AnimKey::Loco_Walk,
                                                           AnimKey::Lying_00_Loop,
                                                           AnimKey::Lying_01,
                                                           AnimKey::Lying_02,
                                                           AnimKey::Lying_Cleaning,
                                                           AnimKey::Sitting_00_Loop,
                                                           AnimKey::Sitting_01,
                                                           AnimKey::Sitting_02,
                                                           AnimKey::Sitting_03_Chewing,
                                                           AnimKey::Sitting_04_Sniffing,
                                                           AnimKey::Sitting_Cleaning,
                                                           AnimKey::Sitting_DiggingL,
                                                           AnimKey::Sitting_DiggingR,
                                                           AnimKey::Sitting_Eating_01,
                                                           AnimKey::Sitting_Scratching,
                                                           AnimKey::Stand_00_Loop,
                                                           AnimKey::Stand_01,
                                                           AnimKey::Stand_02,
                                                           AnimKey::StandAlerted_00,
                                                           AnimKey::StandAlerted_01,
                                                           AnimKey::StandAlerted_02,
                                                           AnimKey::StandAlerted_Checking,
                                                           AnimKey::StandHind_00,
                                                           AnimKey::StandHind_01,
                                                           AnimKey::Trans_Lying_to_Sitting,
                                                           AnimKey::Trans_Lying_to_StandHind,
                                                           AnimKey::Trans_Sitting_to_Lying,
                                                           AnimKey::Trans_Sitting_to_Stand,
                                                           AnimKey::Trans_Sitting_to_StandHind,
                                                           AnimKey::Trans_Stand_to_Sitting,
                                                           AnimKey::Trans_StandAlerted_to_StandHind,
                                                           AnimKey::Trans_StandHind_to_Lying,
                                                           AnimKey::Trans_StandHind_to_Sitting,
                                                           AnimKey::Trans_StandHind_to_StandAlerted,
                                                           AnimKey::Trans_TurnL90,
                                                           AnimKey::Trans_TurnL90_OnSpot,
                                                           AnimKey::Trans_TurnR90,
                                                           AnimKey::Trans_TurnR90_OnSpot,
                                                           AnimKey::Trans_WalkStart,
                                                           AnimKey::Trans_WalkStop,
                                                           AnimKey::Add_Look_Up,
                                                           AnimKey::Attack_LegsFront_01};
    return keys;
}

}  // namespace quill
