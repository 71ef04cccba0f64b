// UIManager: the round's texts: total score, the added score and combo pops, and the timer.
#pragma once

#include <string>

#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"
#include "platform/tween/sequence.h"

namespace quill::platform {
// Holds the labels of the round's display and the tweens that animate them. Callers pass plain
// numbers to the Show and Update methods, which turn them into text. The reset methods bring the
// texts back to their starting state between rounds.
class TextLabel;
}

namespace quill {

class UIManager : public platform::SingletonComponent<UIManager> {
public:
    static constexpr float PopSeconds = 0.1f;
    // Measured from the start of the pop, punch included: 0.1 s of punch, then 1.9 s of rest
    // before the text is cleared.
    static constexpr float PopShowSeconds = 2.0f;
    static constexpr float ComboPunch = 0.6f;
    static constexpr float ScorePunch = 0.5f;
    static constexpr float TotalCountSeconds = 0.3f;

    platform::Ref<platform::TextLabel> comboText;
    platform::Ref<platform::TextLabel> addingScoreText;
    platform::Ref<platform::TextLabel> totalScoreText;
    platform::Ref<platform::TextLabel> timerText;
    // Zeroed by ResetUI(); UpdateTotalScore() changes the label alone and leaves this as it is.
    int totalScore = 0;

    void ShowCombo(int comboCount);
    void ShowAddingScore(int addingScore);
    void UpdateTotalScore(int preScore, int newScore);
    // Whole seconds left, truncated towards zero.
    void UpdateTimerText(double remainingSeconds);
    void ResetUI();
    void ResetAddingScoreText();
    void ResetComboText();

    static std::string ComboText(int comboCount) { return std::to_string(comboCount) + " Combo!"; }
    static std::string AddingScoreText(int addingScore) { return std::to_string(addingScore) + " Point"; }

private:
    platform::Sequence Pop(platform::TextLabel& label, std::string text, float punch);

    platform::Sequence comboSequence_;
    platform::Sequence addingScoreSequence_;
    platform::Tween totalCounter_;
};

}  // namespace quill
