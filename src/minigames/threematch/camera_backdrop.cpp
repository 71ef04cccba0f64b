// CameraBackdrop: fitting sprites to an orthographic view.
#include "minigames/threematch/camera_backdrop.h"

#include "platform/render/camera.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace quill {

// Keeps its child sprites filling the main orthographic camera's view. Each frame compares the
// window size with the one last fitted and refits only on a change, so a camera that moves or
// zooms alone does not trigger a new fit.
void CameraBackdrop::OnFrame() {
    const platform::DisplaySettings& display = GetWorld().Display();
    if (display.windowWidth != fittedWidth_ || display.windowHeight != fittedHeight_) Fit();
}

void CameraBackdrop::Fit() {
    const platform::DisplaySettings& display = GetWorld().Display();
    fittedWidth_ = display.windowWidth;
    fittedHeight_ = display.windowHeight;
    const platform::Camera* camera = platform::Camera::Main();
    if (!camera || display.windowHeight <= 0) return;
    const float aspect = static_cast<float>(display.windowWidth) / static_cast<float>(display.windowHeight);
    // orthographicSize is half the view's height: 5 with aspect 0.5625 gives a view 10 high and
    // 5.625 wide.
    const glm::vec2 view(camera->orthographicSize * 2.0f * aspect, camera->orthographicSize * 2.0f);
    const glm::vec3 eye = camera->GetTransform().Position();
    GetTransform().SetPosition({eye.x, eye.y, eye.z + distance});
    for (platform::SpriteRenderer* sprite :
         GetObject().GetComponentsInChildren<platform::SpriteRenderer>(true)) {
        // A little larger than the view, so no edge shows at any rounding.
        sprite->size = view * 1.02f;
    }
}

}  // namespace quill
