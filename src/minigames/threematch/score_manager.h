// ScoreManager: the round's score: pieces and groups removed in the running chain, booked when it ends.
#pragma once

#include "platform/scene/singleton_component.h"

namespace quill {

class ScoreManager : public platform::SingletonComponent<ScoreManager> {
public:
    static constexpr float PIECE_POINT = 33.333f;

    int deletedPieceCount = 0;
    int ComboCount = 0;
    int totalScore = 0;

    // One removed group: the combo grows, and from the second group on the combo text shows it.
    void AddCombo();
    void AddDeletePieceCount(int count) { deletedPieceCount += count; }
    // The chain has ended: books ceil(pieces x PIECE_POINT x groups) and shows it.
    void CompleteCombo();
    void ResetScore();
    int GetTotalScore() const { return totalScore; }

    // What a chain of `pieces` pieces in `groups` groups scores, in single precision and rounded up.
    static int ChainScore(int pieces, int groups);
};

}  // namespace quill
