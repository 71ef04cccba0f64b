// Placing and playing the tap sparkle.
#include "garden_ui/tap_effect.h"

#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace quill {

// Plays a burst at each press by moving this one object and restarting the particle systems under
// it. They are collected once at start-up, so ones added later don't play.
void TapEffect::OnFirstRun() {
    array = GetObject().GetComponentsInChildren<platform::ParticleSystem>(true);
}

void TapEffect::OnFrame() {
    const platform::Input& input = GetWorld().GetInput();
    if (!input.GetMouseButtonDown() || !_camera) return;
    const auto& d = GetWorld().Display();
    const platform::Ray ray =
        _camera->ScreenPointToRay(input.MousePosition(), {float(d.windowWidth), float(d.windowHeight)});
    GetTransform().SetPosition(ray.At(10.0f));
    for (size_t i = 0; i < array.size() && i < 3; ++i) {
        // Clearing first drops what is left of the previous press, so quick taps restart the burst
        // instead of piling up.
        array[i]->Clear();
        array[i]->Emit(5);
    }
}

}  // namespace quill
