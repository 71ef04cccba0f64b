// ClearParticle: the burst of stars and hearts over a cleared puzzle.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/texture.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace quill {

// Sparks fly out from the object's centre, spin and fade, in waves while it plays.
class ClearParticle : public platform::Component {
public:
    static constexpr int SparksPerWave = 18;
    static constexpr float WaveSeconds = 1.2f;
    static constexpr int Waves = 3;

    std::vector<std::shared_ptr<platform::Sprite>> sprites;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }

private:
    platform::Routine Burst();
    void Wave();
    bool playing_ = false;
};

}  // namespace quill
