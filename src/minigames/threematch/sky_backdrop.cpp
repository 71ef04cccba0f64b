// SkyBackdrop: fitting the sky sprites to an orthographic view and following the sky's stages.
#include "minigames/threematch/sky_backdrop.h"

#include "garden_ui/sky_back_controller.h"
#include "platform/render/camera.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"

namespace quill {

// Keeps three world sprites filling the main camera's view and makes them look like the
// SkyBackController's images. Fit places and sizes them, at the start and again when the window
// size differs from the one last fitted. Follow copies pictures, colours and alphas on each frame,
// so a fade of the images shows here as it happens.
void SkyBackdrop::OnFirstRun() {
    Fit();
    Follow();
}

void SkyBackdrop::OnFrame() {
    const platform::DisplaySettings& display = GetWorld().Display();
    if (display.windowWidth != fittedWidth_ || display.windowHeight != fittedHeight_) Fit();
    Follow();
}

void SkyBackdrop::Fit() {
    const platform::DisplaySettings& display = GetWorld().Display();
    fittedWidth_ = display.windowWidth;
    fittedHeight_ = display.windowHeight;
    const platform::Camera* camera = platform::Camera::Main();
    // A window height of zero would be a division by zero in the next step.
    if (!camera || display.windowHeight <= 0) return;
    const float aspect = static_cast<float>(display.windowWidth) / static_cast<float>(display.windowHeight);
    // The orthographic size is half the view's height: a size of 6 in a 1080 x 1920 window gives a
    // view 12 high and 12 * 0.5625 = 6.75 wide.
    const glm::vec2 view(camera->orthographicSize * 2.0f * aspect, camera->orthographicSize * 2.0f);
    const glm::vec3 eye = camera->GetTransform().Position();
    // The distance is added along world z, which is in front only of a camera that looks down +z,
    // as this scene's unrotated one does.
    GetTransform().SetPosition({eye.x, eye.y, eye.z + distance});
    for (platform::SpriteRenderer* sprite : {night.Get(), twilight.Get(), daytime.Get()}) {
        // A little larger than the view, so no edge shows at any rounding.
        if (sprite) sprite->size = view * 1.02f;
    }
}

void SkyBackdrop::Follow() {
    const SkyBackController* sky = SkyBackController::TryInst();
    if (!sky) return;
    auto follow = [](platform::SpriteRenderer* sprite, const platform::Image* image) {
        if (!sprite || !image) return;
        if (image->sprite) sprite->sprite = image->sprite;
        // A picture keeps its own colours under white, and an image without one lends its flat
        // colour. The alpha is taken from the image in both cases, because it carries the fade.
        sprite->color = image->sprite ? platform::Color::White() : image->color;
        sprite->color.a = image->color.a;
    };
    follow(night.Get(), sky->nightImage);
    follow(twilight.Get(), sky->twilightImage);
    follow(daytime.Get(), sky->daytimeImage);
}

}  // namespace quill
