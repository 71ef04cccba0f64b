// LevelUI: the header's level read-out; so far the label with the rabbit's name and level.
#pragma once

#include "platform/scene/singleton_component.h"

namespace quill::platform {
class TextLabel;
}  // namespace quill::platform

namespace quill {

class LevelUI : public platform::SingletonComponent<LevelUI> {
public:
    platform::TextLabel* levelText = nullptr;

    // "<name>: Lv <level>".
    void SetupLevelandNameText(int level);

protected:
    void OnFirstRun() override;
};

}  // namespace quill
