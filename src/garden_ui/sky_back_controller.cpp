// Sky stage changes.
#include "garden_ui/sky_back_controller.h"

#include "platform/tween/ui_tweens.h"
#include "platform/ui/image.h"

namespace quill {

// Twilight fades the day image and Night the twilight one; Daytime fades nothing, so bringing
// images back is left to Reset.
void SkyBackController::ChangeStage(Stage stage) {
    if (stage == currentStage) return;
    currentStage = stage;
    platform::Image* fading = stage == Stage::Night      ? twilightImage
                              : stage == Stage::Twilight ? daytimeImage
                                                         : nullptr;
    if (!fading) return;
    fade_.Kill(true);
    fade_ = platform::DoFade(*fading, 0.0f, FadeDuration);
}

// Since the stage is kept, asking ChangeStage for that same stage afterwards fades nothing.
void SkyBackController::Reset() {
    fade_.Kill();
    if (daytimeImage) daytimeImage->SetAlpha(1.0f);
    if (twilightImage) twilightImage->SetAlpha(1.0f);
}

}  // namespace quill
