// ResolutionSetting: vertical sync off, 30 frames per second, and 80 % render resolution.
#pragma once

#include "platform/scene/component.h"

namespace quill {

class ResolutionSetting : public platform::Component {
public:
    static constexpr int TargetFrameRate = 30;
    static constexpr float ResolutionScale = 0.8f;

protected:
    void OnCreate() override;
};

}  // namespace quill
