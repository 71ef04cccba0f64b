// GardenLevelBtn and GardenLevelDialog: the header button that opens a small dialog with the garden's level.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace quill::platform {
class Button;
class Slider;
class TextLabel;
}  // namespace quill::platform

namespace quill {

class GardenLevelBtn : public platform::Component {
public:
    platform::Button* btn = nullptr;
    platform::Template dialogTemplate;

    // Opens the dialog under the page layer.
    void Tap();

protected:
    void OnFirstRun() override;
};

class GardenLevelDialog : public platform::Component {
public:
    // The garden has 55 objects to build.
    static constexpr float MaxGardenLevel = 55.0f;

    platform::Button* closeBtn = nullptr;
    platform::Slider* slider = nullptr;
    platform::TextLabel* levelText = nullptr;

    void Tap();

protected:
    void OnFirstRun() override;
};

}  // namespace quill
