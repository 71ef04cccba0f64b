// ScoreDialog: counting the result up and handing out the grade's reward.
#include "minigames/threematch/score_dialog.h"

#include "audio/music_player.h"
#include "foundation/scene_changer.h"
#include "minigames/threematch/score_manager.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/tween/counter_tween.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progression/item_manager.h"

namespace quill {

// Presents the round's total and gives the reward it has earned. PlayScoreEvent reads the total,
// or 0 without a ScoreManager, and PlayResultAnim runs the bar and the counter side by side; when
// the counter completes, ShowRewardItem picks the reward, hands it to ItemManager and swaps the
// box for a picture. The four grade scores drive both the bar and the reward. They must rise
// strictly from a first grade above zero, since CalcSliderValue divides by the first grade and by
// the gaps.
void ScoreDialog::PlayScoreEvent() {
    const ScoreManager* score = ScoreManager::TryInst();
    PlayResultAnim(score ? score->totalScore : 0);
}

void ScoreDialog::PlayResultAnim(int totalScore) {
    if (platform::Slider* bar = slider.Get()) {
        platform::DoValue(*bar, CalcSliderValue(totalScore), ResultSeconds).SetTarget(this);
    }
    if (MusicPlayer* player = MusicPlayer::Inst()) player->PlaySE(MusicPlayer::SeType::ThreePieceScoreDialog);
    // Captured as a Ref, so the counter can go on to its end and give the reward even when the
    // label is gone.
    platform::Ref<platform::TextLabel> text = scoreText.Get();
    platform::DoCounter(
        GetWorld().Tweens(), 0, totalScore, ResultSeconds,
        [text](const std::string& shown) {
            if (platform::TextLabel* label = text.Get()) label->SetText(shown);
        },
        platform::FormatThousands, &GetObject())
        .OnComplete([this, totalScore] { ShowRewardItem(totalScore); });
}

void ScoreDialog::OnFirstRun() {
    if (platform::Button* button = cancelBtn.Get()) button->onClick.AddListener(*this, [this] { Close(); });
    // The icon and the box cover occupy the same spot in the panel, so one is hidden while the
    // other shows.
    if (platform::Image* icon = rewardItemIcon.Get()) icon->GetObject().SetActive(false);
    if (platform::Image* cover = rewardBoxCover.Get()) cover->GetObject().SetActive(true);
    if (platform::Slider* bar = slider.Get()) bar->SetValue(0.0f);
}

// Maps the score piece by piece, so that the grades land on 0.3, 0.5, 0.7 and 1.0 of the bar
// although they are unevenly spaced. With the default grades 2000 gives 0.3 + 0.2 * 500 / 1000 =
// 0.4, and 4250 gives 0.7 + 0.3 * 750 / 1500 = 0.85.
float ScoreDialog::CalcSliderValue(int totalScore) const {
    const float s = static_cast<float>(totalScore);
    const float f1 = static_cast<float>(firstGradeScore), f2 = static_cast<float>(secondGradeScore);
    const float f3 = static_cast<float>(thirdGradeScore), f4 = static_cast<float>(finalGradeScore);
    if (s <= f1) return 0.3f * s / f1;
    if (s <= f2) return 0.3f + 0.2f * (s - f1) / (f2 - f1);
    if (s <= f3) return 0.5f + 0.2f * (s - f2) / (f3 - f2);
    return 0.7f + 0.3f * (s - f3) / (f4 - f3);
}

ScoreDialog::Reward ScoreDialog::RewardFor(int totalScore) const {
    // Tested from the top down, and reaching a grade exactly is enough: 3500 earns PuzzlePiece1,
    // 3499 earns Hearts40 and 1499 earns nothing.
    if (totalScore >= finalGradeScore) return Reward::PuzzlePieces3;
    if (totalScore >= thirdGradeScore) return Reward::PuzzlePiece1;
    if (totalScore >= secondGradeScore) return Reward::Hearts40;
    if (totalScore >= firstGradeScore) return Reward::Heart20;
    return Reward::None;
}

void ScoreDialog::ShowRewardItem(int totalScore) {
    const Reward reward = RewardFor(totalScore);
    // Below the first grade the cover stays on and the icon hidden, as OnFirstRun left them.
    if (reward == Reward::None) return;
    ItemManager* items = ItemManager::TryInst();
    std::shared_ptr<platform::Sprite> picture;
    switch (reward) {
        case Reward::PuzzlePieces3:
            if (items) items->ProvidePuzzlePiece(3);
            picture = puzzleThreePieces;
            break;
        case Reward::PuzzlePiece1:
            if (items) items->ProvidePuzzlePiece(1);
            picture = puzzlePiece;
            break;
        case Reward::Hearts40:
            if (items) items->ProvideHeartItem(40);
            picture = hearts;
            break;
        case Reward::Heart20:
            if (items) items->ProvideHeartItem(20);
            picture = heart;
            break;
        case Reward::None:
            break;
    }
    if (platform::Image* cover = rewardBoxCover.Get()) cover->GetObject().SetActive(false);
    if (platform::Image* icon = rewardItemIcon.Get()) {
        icon->GetObject().SetActive(true);
        // Without a picture the icon keeps the sprite it was built with.
        if (picture) icon->sprite = picture;
    }
}

void ScoreDialog::Close() {
    SceneChanger::ChangeScene(SceneType::Garden);
}

}  // namespace quill
