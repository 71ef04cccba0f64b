// UIManager: text pops with a punch of their scale, and the counting total.
#include "minigames/threematch/ui_manager.h"

#include <cmath>

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/tween/counter_tween.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/text_label.h"

namespace quill {

// Writes the round's numbers into their labels, skipping a label that is missing. Combo and added
// score share Pop(), which punches the label's scale and later blanks it, while the total runs
// from the old score to the new in a short tween. The running pop or count is kept in a member so
// that the next call can stop it first.
platform::Sequence UIManager::Pop(platform::TextLabel& label, std::string text, float punch) {
    label.SetText(std::move(text));
    platform::Transform& t = label.GetTransform();
    // A pop killed in mid-punch may leave the label off its normal size, so each one starts from
    // scale one.
    t.SetLocalScale(glm::vec3(1.0f));
    platform::Ref<platform::TextLabel> held = &label;
    platform::Sequence s = GetWorld().Tweens().CreateSequence();
    s.Append(platform::DoPunchScale(t, glm::vec3(punch, punch, punch), PopSeconds, 3, 1.0f))
        .AppendInterval(PopShowSeconds - PopSeconds)
        .AppendCallback([held] {
            if (platform::TextLabel* l = held.Get()) l->SetText("");
        })
        .SetTarget(&label.GetObject());
    return s;
}

void UIManager::ShowCombo(int comboCount) {
    // The old pop must go first, or its callback would blank the new text: with pops at 0 s and
    // 1.5 s, the second would vanish at 2 s, after half a second.
    comboSequence_.Kill();
    if (platform::TextLabel* label = comboText.Get())
        comboSequence_ = Pop(*label, ComboText(comboCount), ComboPunch);
}

void UIManager::ShowAddingScore(int addingScore) {
    addingScoreSequence_.Kill();
    if (platform::TextLabel* label = addingScoreText.Get()) {
        addingScoreSequence_ = Pop(*label, AddingScoreText(addingScore), ScorePunch);
    }
}

void UIManager::UpdateTotalScore(int preScore, int newScore) {
    platform::TextLabel* label = totalScoreText.Get();
    if (!label) return;
    // Two counters would write to the same label in turn; the new one starts at preScore, whatever
    // number is showing.
    totalCounter_.Kill();
    platform::Ref<platform::TextLabel> held = label;
    totalCounter_ = platform::DoCounter(
        GetWorld().Tweens(), preScore, newScore, TotalCountSeconds,
        [held](const std::string& text) {
            if (platform::TextLabel* l = held.Get()) l->SetText(text);
        },
        platform::FormatThousands, &label->GetObject());
}

void UIManager::UpdateTimerText(double remainingSeconds) {
    if (platform::TextLabel* label = timerText.Get()) {
        // Truncation shows 30.9 as "30", and a last frame that overshoots to -0.02 still as "0".
        label->SetText(std::to_string(static_cast<int>(std::trunc(remainingSeconds))));
    }
}

void UIManager::ResetUI() {
    totalScore = 0;
    if (platform::TextLabel* label = totalScoreText.Get()) label->SetText("0");
    ResetAddingScoreText();
    ResetComboText();
}

void UIManager::ResetAddingScoreText() {
    addingScoreSequence_.Kill();
    if (platform::TextLabel* label = addingScoreText.Get()) label->SetText("");
}

void UIManager::ResetComboText() {
    comboSequence_.Kill();
    if (platform::TextLabel* label = comboText.Get()) label->SetText("");
}

}  // namespace quill
