// Preset patterns on the haptics service.
#include "pet/body/player_vibration.h"

#include "platform/device/device_services.h"
#include "platform/device/haptics.h"
#include "platform/scene/world.h"

namespace quill {

using platform::HapticPreset;

// Plays presets on the Haptics service, looked up in the world at each play. The loop flag is
// polled here every frame, so clearing it stops further soft presets without cancelling anything.
void PlayerVibration::OnFrame() {
    if (playingVibrationLoop) GetWorld().Get<platform::Haptics>().Play(HapticPreset::SoftImpact);
}

void PlayerVibration::PlayTapMushroomVibe() {
    GetWorld().Get<platform::Haptics>().Play(HapticPreset::HeavyImpact);
}

void PlayerVibration::PlayPuzzleVibe() {
    GetWorld().Get<platform::Haptics>().Play(HapticPreset::Success);
}

}  // namespace quill
