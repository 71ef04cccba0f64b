// The gaze acts: the pet rests, then looks at the player for 10 s, turning to face them when they go round
// behind it.
#pragma once

#include "pet/behaviour/act.h"
#include "pet/body/anim_key.h"

namespace quill {

class GazeAct : public Act {
public:
    GazeAct(const char* name, int ratio, AnimKey restingClip)
        : Act(ratio), name_(name), restingClip_(restingClip) {}

    int playDuration = 10;
    bool isPlaying = false;

    platform::Routine Play() override;
    platform::Routine Finish() override;
    std::string Description() const override { return name_; }

private:
    const char* name_;
    AnimKey restingClip_;
};

class SittingGaze : public GazeAct {
public:
    SittingGaze() : GazeAct("SittingGaze", 50, AnimKey::Sitting_00_Loop) {}
};

class StandingGaze : public GazeAct {
public:
    StandingGaze() : GazeAct("StandingGaze", 70, AnimKey::Stand_00_Loop) {}
};

}  // namespace quill
