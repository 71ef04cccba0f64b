// ScoreDialog: the result: the score counted up, the bar across the four grade marks, and the reward.
#pragma once

#include <memory>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace quill::platform {
class Button;
class Image;
class Slider;
class TextLabel;
struct Sprite;
}  // namespace quill::platform

namespace quill {

class ScoreDialog : public platform::Component {
public:
    static constexpr float ResultSeconds = 1.0f;
    enum class Reward { None, Heart20, Hearts40, PuzzlePiece1, PuzzlePieces3 };

    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::TextLabel> scoreText;
    platform::Ref<platform::Button> cancelBtn;
    platform::Ref<platform::Image> rewardItemIcon;
    platform::Ref<platform::Image> rewardBoxCover;
    std::shared_ptr<platform::Sprite> puzzlePiece, puzzleThreePieces, heart, hearts;
    int firstGradeScore = 1500;
    int secondGradeScore = 2500;
    int thirdGradeScore = 3500;
    int finalGradeScore = 5000;

    void PlayScoreEvent();
    void PlayResultAnim(int totalScore);
    float CalcSliderValue(int totalScore) const;
    // The grade's reward, parked in ItemManager until the garden next loads, and its picture.
    void ShowRewardItem(int totalScore);
    Reward RewardFor(int totalScore) const;
    void Close();

protected:
    void OnFirstRun() override;
};

}  // namespace quill
