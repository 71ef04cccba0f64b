// LevelUI: the header's level gauge (slider, percent text) and the label with the rabbit's name and level.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/singleton_component.h"

namespace quill::platform {
class Object;
class Slider;
class TextLabel;
struct Sprite;
}  // namespace quill::platform

namespace quill {

class LevelUI : public platform::SingletonComponent<LevelUI> {
public:
    platform::Slider* slider = nullptr;
    platform::TextLabel* percentText = nullptr;
    platform::TextLabel* levelText = nullptr;
    // Where the flying hearts land.
    platform::Object* animGoalPosition = nullptr;
    std::shared_ptr<platform::Sprite> heartSprite;
    // The balance the gauge last accounted for.
    int currentLovePointNum = 0;

    void SetupLevelUI(int level);
    void SetupSliderRange(int level);
    // A rise flies one heart per point into the gauge; anything else sets it at once.
    void SetupSliderValue(int lovePointNum);
    void AddSliderValue();
    void UpdatePercentText();
    // "<name>: Lv <level>".
    void SetupLevelandNameText(int level);
    void UpdateLevelUpBtnStatusWithSound();
    void UpdateLevelUpBtnStatusWithoutSound();

    // "33.3%": the share truncated to one decimal, never rounded up.
    static std::string FormatPercent(float value, float maximum);

protected:
    void OnFirstRun() override;

private:
    void FinishHearts();
};

}  // namespace quill
