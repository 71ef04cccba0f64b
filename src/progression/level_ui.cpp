// The level gauge and label.
#include "progression/level_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "audio/music_player.h"
#include "pet/condition/name.h"
#include "platform/scene/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progression/level.h"
#include "progression/level_up_btn.h"
#include "progression/love_point.h"
#include "progression/point_get_animation_controller.h"

namespace quill {

// Keeps the header's slider, percent text, label and level-up button in step with the level and
// the love point balance. The first run sets them from the current values and then subscribes to
// both. A rise in the balance goes to PointGetAnimationController, whose callbacks step the slider
// once per landed heart and finally match it to the balance; without that controller, or without a
// rise, the slider is set directly. currentLovePointNum holds the balance already handled, so the
// next change is measured from there.
void LevelUI::OnFirstRun() {
    Level* level = Level::Inst();
    LovePoint* lovePoint = LovePoint::Inst();
    const int current = level ? level->GetCurrentLevel() : 0;
    const int balance = lovePoint ? lovePoint->GetLovePointNum() : 0;
    SetupLevelandNameText(current);
    // The range comes before the value, so the balance is set against this level's limits.
    SetupSliderRange(current);
    if (slider) slider->SetValue(static_cast<float>(balance));
    // Silent, so a gauge that is already full at the start lights the button without the Achieved
    // sound.
    UpdateLevelUpBtnStatusWithoutSound();
    if (level) level->SubscribeAction(*this, [this](int l) { SetupLevelUI(l); });
    if (lovePoint) lovePoint->SubscribeAction(*this, [this](int p) { SetupSliderValue(p); });
    currentLovePointNum = balance;
}

void LevelUI::SetupLevelUI(int level) {
    SetupLevelandNameText(level);
    SetupSliderRange(level);
    // In a level-up the lowered balance was handled before the level changed, so this finds no
    // rise: it sets the slider at once and judges the button by the new need.
    if (LovePoint* lovePoint = LovePoint::Inst()) SetupSliderValue(lovePoint->GetLovePointNum());
}

void LevelUI::SetupSliderRange(int level) {
    if (!slider) return;
    const Level* levels = Level::Inst();
    slider->minValue = 0.0f;
    slider->maxValue = static_cast<float>(levels ? levels->GetNeedLovePoint(level) : 1);
    // Writes the value back so that it goes through SetValue under the new limits.
    slider->SetValue(slider->Value());
}

void LevelUI::SetupSliderValue(int lovePointNum) {
    PointGetAnimationController* flights = PointGetAnimationController::TryInst();
    if (lovePointNum > currentLovePointNum && flights) {
        const int d = lovePointNum - currentLovePointNum;
        // Noted before the flights start, so a second rise during them flies only its own part:
        // from 100, a balance of 130 flies 30 hearts, and 150 right after it flies 20 more.
        currentLovePointNum = lovePointNum;
        auto* goal = animGoalPosition ? animGoalPosition->GetComponent<platform::RectTransform>() : nullptr;
        const glm::vec2 target = goal ? goal->WindowRect().Center() : glm::vec2(0.0f);
        flights->PlayPointGetAnimation(
            d, heartSprite, target, [this] { AddSliderValue(); }, [this] { FinishHearts(); });
        return;
    }
    if (slider) slider->SetValue(static_cast<float>(lovePointNum));
    currentLovePointNum = lovePointNum;
    UpdateLevelUpBtnStatusWithSound();
}

// The last heart has landed: past the 210 drawn hearts (or the slider's range) the gauge shows the balance as
// it is, so it always ends right.
void LevelUI::FinishHearts() {
    if (slider) {
        // A rise of 300 from an empty gauge lands 210 hearts, and this adds the other 90. Taking
        // the larger value keeps the gauge from stepping back.
        if (LovePoint* lovePoint = LovePoint::Inst())
            slider->SetValue(std::max(slider->Value(), static_cast<float>(lovePoint->GetLovePointNum())));
    }
    UpdateLevelUpBtnStatusWithSound();
}

void LevelUI::AddSliderValue() {
    if (slider) slider->SetValue(slider->Value() + 1.0f);
}

std::string LevelUI::FormatPercent(float value, float maximum) {
    if (maximum <= 0.0f) return "0%";
    // Floors in tenths of a percent: 50 of 150 gives 333.3, cut to 333 and shown as 33.3%.
    const float tenths = std::floor(value / maximum * 100.0f * 10.0f);
    return fmt::format("{}%", static_cast<double>(tenths) / 10.0);
}

void LevelUI::UpdatePercentText() {
    if (percentText && slider) percentText->SetText(FormatPercent(slider->Value(), slider->maxValue));
}

void LevelUI::SetupLevelandNameText(int level) {
    if (levelText) levelText->SetText(Name::GetName() + ": Lv " + std::to_string(level));
}

void LevelUI::UpdateLevelUpBtnStatusWithSound() {
    const Level* level = Level::Inst();
    const LovePoint* lovePoint = LovePoint::Inst();
    LevelUpBtn* button = LevelUpBtn::TryInst();
    if (level && lovePoint && button) {
        // Compares the balance itself, not the slider, which can lag behind while hearts fly.
        if (lovePoint->GetLovePointNum() < level->GetNeedLovePoint(level->GetCurrentLevel())) {
            button->Inactivate();
        } else {
            button->Activate();
            if (MusicPlayer* music = MusicPlayer::Inst()) music->PlaySE(MusicPlayer::SeType::Achieved);
        }
    }
    UpdatePercentText();
}

void LevelUI::UpdateLevelUpBtnStatusWithoutSound() {
    if (LevelUpBtn* button = LevelUpBtn::TryInst(); button && slider) {
        // Judges by the slider, so its range and value must be set first; without a slider the
        // button stays as it is.
        if (slider->Value() >= slider->maxValue) {
            button->Activate();
        } else {
            button->Inactivate();
        }
    }
    UpdatePercentText();
}

}  // namespace quill
