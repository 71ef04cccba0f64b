// PlayerVibration: the game's haptic feedback through the device's preset patterns.
#pragma once

#include "platform/scene/singleton_component.h"

namespace quill {

class PlayerVibration : public platform::SingletonComponent<PlayerVibration> {
public:
    bool playingVibrationLoop = false;

    // While set, the soft preset plays every frame (stroking).
    void StartVibeLoop() { playingVibrationLoop = true; }
    void StopVibeLoop() { playingVibrationLoop = false; }
    void PlayTapMushroomVibe();
    void PlayPuzzleVibe();

protected:
    void OnFrame() override;
};

}  // namespace quill
