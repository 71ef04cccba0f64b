// Game time of the current frame: scaled and unscaled delta, time scale, frame count.
#pragma once

#include <cstdint>

namespace quill::platform {

struct GameTime {
    double deltaTime = 0.0;          // scaled seconds since the previous frame
    double unscaledDeltaTime = 0.0;  // real seconds since the previous frame
    double timeScale = 1.0;
    double time = 0.0;          // scaled seconds accumulated since the world started
    double unscaledTime = 0.0;  // real seconds accumulated since the world started
    int64_t frameCount = 0;     // frames begun since the world started; the first frame is 1

    // Starts a frame that lasted `unscaledDelta` real seconds.
    void BeginFrame(double unscaledDelta) {
        unscaledDeltaTime = unscaledDelta;
        deltaTime = unscaledDelta * timeScale;
        time += deltaTime;
        unscaledTime += unscaledDelta;
        ++frameCount;
    }
};

}  // namespace quill::platform
