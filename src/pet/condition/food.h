// Food: the carrot the rabbit eats when fed, shown big at first and shrunk bite by bite.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace quill {

class Food : public platform::Component {
public:
    enum class Volume : int32_t { big = 0, middle = 1, small = 2 };

    platform::Template carrotBigTemplate;
    platform::Template carrotMiddleTemplate;
    platform::Template carrotSmallTemplate;
    // The model shown now, a child of the food object.
    platform::Object* currentVolume = nullptr;

    // middle / small: the model is replaced by that volume's; big changes nothing.
    void SelectCarrotVolume(Volume volume);

protected:
    void OnFirstRun() override;
};

}  // namespace quill
