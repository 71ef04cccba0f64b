// RealtimeClock: monotonic seconds since start-up, independent of frames and time scale.
#pragma once

namespace quill::platform {

// GameTime::unscaledTime adds up the deltas the frame loop is given (a fixed 1/30 s in headless and
// scripted runs), so it says nothing about how fast frames really go. This reads the steady clock, for
// frame-rate read-outs and log throttling.
class RealtimeClock {
public:
    // Seconds since the process started (since the first use of this clock, at the latest); never decreases.
    static double SinceStartup();
};

}  // namespace quill::platform
