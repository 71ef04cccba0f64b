// SizeUI and BirthUI: the header's growth-stage-and-size label and the rabbit's age in days.
#pragma once

#include <string>

#include "platform/scene/singleton_component.h"

namespace quill::platform {
class TextLabel;
}  // namespace quill::platform

namespace quill {

class SizeUI : public platform::SingletonComponent<SizeUI> {
public:
    // From 110 days on (more than 9,503,999 s) the label hides itself at start-up.
    static constexpr int64_t HideAfterSeconds = 9'503'999;

    platform::TextLabel* sizeText = nullptr;
    // "<stage caption> (21.500cm)".
    void UpdateSizeUI();
    // The start-up rule: hidden from 110 days on, else showing the stage and size.
    void ShowForAge();

protected:
    void OnFirstRun() override;
    void OnForeground() override { UpdateSizeUI(); }
};

// Writes the global text variable "numberOfDays", never below 0.
class BirthUI : public platform::SingletonComponent<BirthUI> {
public:
    void DisplayBirth();

protected:
    void OnFirstRun() override { DisplayBirth(); }
};

// "21.500": three decimals, as the size label prints it.
std::string FormatSize(float size);

}  // namespace quill
