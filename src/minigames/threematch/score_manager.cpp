// ScoreManager: combo counting and the chain's score.
#include "minigames/threematch/score_manager.h"

#include <cmath>

#include "minigames/threematch/ui_manager.h"

namespace quill {

// Turns a chain of removals into points. Pieces and groups add up while the chain runs, and
// CompleteCombo books them through ChainScore and clears both counts for the next chain. Three
// pieces in one group make 99.999, rounded up to 100; six in two groups make 399.996, so 400.
int ScoreManager::ChainScore(int pieces, int groups) {
    const float points = static_cast<float>(pieces) * PIECE_POINT * static_cast<float>(groups);
    return static_cast<int>(std::ceil(points));
}

void ScoreManager::AddCombo() {
    ++ComboCount;
    if (ComboCount >= 2) {
        if (UIManager* ui = UIManager::TryInst()) ui->ShowCombo(ComboCount);
    }
}

void ScoreManager::CompleteCombo() {
    const int added = ChainScore(deletedPieceCount, ComboCount);
    UIManager* ui = UIManager::TryInst();
    if (ui) {
        ui->ShowAddingScore(added);
        // Needs the total from before the chain as well as the new one, so totalScore is raised
        // only further down.
        ui->UpdateTotalScore(totalScore, totalScore + added);
    }
    deletedPieceCount = 0;
    ComboCount = 0;
    totalScore += added;
}

void ScoreManager::ResetScore() {
    deletedPieceCount = 0;
    ComboCount = 0;
    totalScore = 0;
}

}  // namespace quill
