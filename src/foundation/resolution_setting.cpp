// Frame rate and render resolution of the game.
#include "foundation/resolution_setting.h"

#include "platform/scene/world.h"

namespace quill {

void ResolutionSetting::OnCreate() {
    auto& display = GetWorld().Display();
    display.vSync = false;
    display.targetFrameRate = TargetFrameRate;
    display.resolutionScale = ResolutionScale;
}

}  // namespace quill
