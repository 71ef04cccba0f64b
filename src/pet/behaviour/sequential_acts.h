// The acts that play a fixed run of clips: sitting, scratching, lying, grooming lying down, standing,
// rearing alert and rearing.
#pragma once

#include <optional>
#include <vector>

#include "pet/behaviour/act.h"
#include "pet/body/anim_key.h"

namespace quill {

// One step: the clip, then `seconds` of waiting; ToEnd waits until the clip has played through, FadeOnly
// moves straight on to the next step in the same frame.
struct ClipStep {
    static constexpr double ToEnd = -1.0;
    static constexpr double FadeOnly = 0.0;
    AnimKey key;
    double seconds;
};

class SequenceAct : public Act {
public:
    SequenceAct(const char* name, int ratio, std::vector<ClipStep> prologue, std::vector<ClipStep> cycle,
                int cycles, std::optional<AnimKey> finishClip)
        : Act(ratio),
          name_(name),
          prologue_(std::move(prologue)),
          cycle_(std::move(cycle)),
          cycles_(cycles),
          finishClip_(finishClip) {}

    platform::Routine Play() override;
    // The transition back toward sitting, if the act has one, then one frame.
    platform::Routine Finish() override;
    std::string Description() const override { return name_; }

    // Seconds the act lasts with the given clip lengths (tests, the debug read-out).
    const std::vector<ClipStep>& Prologue() const { return prologue_; }
    const std::vector<ClipStep>& Cycle() const { return cycle_; }
    int Cycles() const { return cycles_; }

private:
    platform::Routine Run(std::vector<ClipStep> steps);

    const char* name_;
    std::vector<ClipStep> prologue_;
    std::vector<ClipStep> cycle_;
    int cycles_;
    std::optional<AnimKey> finishClip_;
};

class Sitting : public SequenceAct {
public:
    Sitting();
};
class SittingScratching : public SequenceAct {
public:
    SittingScratching();
};
class Lying : public SequenceAct {
public:
    Lying();
};
class LyingCleaning : public SequenceAct {
public:
    LyingCleaning();
};
class Stand : public SequenceAct {
public:
    Stand();
};
class StandAlert : public SequenceAct {
public:
    StandAlert();
};
class StandHind : public SequenceAct {
public:
    StandHind();
};

}  // namespace quill
