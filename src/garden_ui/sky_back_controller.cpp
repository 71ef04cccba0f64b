// SkyBackController: stage changes as fades of the front layers.
#include "garden_ui/sky_back_controller.h"

#include "platform/render/renderers.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"

namespace quill {
namespace {

void FadeOut(platform::SpriteRenderer* image, float seconds) {
    if (!image) return;
    platform::Ref<platform::SpriteRenderer> held = image;
    image->GetWorld().Tweens().To<float>([held] { return held ? held->color.a : 0.0f; },
                                         [held](float a) {
                                             if (platform::SpriteRenderer* s = held.Get()) s->color.a = a;
                                         },
                                         0.0f, seconds, &image->GetObject());
}

}  // namespace

float SkyBackController::Alpha(const platform::SpriteRenderer* image) {
    return image ? image->color.a : 0.0f;
}

void SkyBackController::ChangeStage(Stage stage) {
    if (stage == currentStage) return;
    currentStage = stage;
    if (stage == Stage::Night) {
        FadeOut(twilightImage.Get(), FadeSeconds);
    } else if (stage == Stage::Twilight) {
        FadeOut(daytimeImage.Get(), FadeSeconds);
    }
}

void SkyBackController::Reset() {
    for (platform::SpriteRenderer* image : {daytimeImage.Get(), twilightImage.Get()}) {
        if (!image) continue;
        image->GetWorld().Tweens().KillTweensOf(image->GetObject());
        image->color.a = 1.0f;
    }
}

}  // namespace quill
