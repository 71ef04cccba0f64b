// The clip runs of the sequential acts.
#include "pet/behaviour/sequential_acts.h"

#include "pet/behaviour/clip_steps.h"
#include "pet/body/body.h"
#include "pet/body/my_simple_anim.h"

namespace quill {

using platform::Routine;
using platform::Wait;
using K = AnimKey;

namespace {
constexpr double End = ClipStep::ToEnd;
void LookOff() {
    if (Body* body = Body::Inst()) body->SwitchLooking(false);
}
}  // namespace

// Takes the steps by value so that the routine's frame owns them: the loop holds a reference into
// the vector across waits.
Routine SequenceAct::Run(std::vector<ClipStep> steps) {
    for (const ClipStep& step : steps) {
        // Exact comparison of doubles works here because the markers are stored constants, never
        // computed. A step given 0 seconds therefore counts as FadeOnly.
        if (step.seconds == ClipStep::ToEnd) {
            co_await PlayToEnd(simpleAnim.Get(), step.key);
        } else if (step.seconds == ClipStep::FadeOnly) {
            if (simpleAnim) simpleAnim->CrossFade(step.key);
        } else {
            co_await PlayFor(simpleAnim.Get(), step.key, step.seconds);
        }
    }
}

Routine SequenceAct::Play() {
    if (!simpleAnim) simpleAnim = MySimpleAnim::Inst();
    LookOff();
    co_await Run(prologue_);
    // An act with an empty cycle passes 0 cycles and ends with its prologue.
    for (int i = 0; i < cycles_; ++i) co_await Run(cycle_);
}

// Only starts the transition: it returns after one frame, not when the clip has played through.
Routine SequenceAct::Finish() {
    if (finishClip_ && simpleAnim) simpleAnim->CrossFade(*finishClip_);
    co_await Wait::Frame();
}

// Each cycle is 15 s of loop plus three clips played through, so two cycles last 30 s plus six
// clip lengths.
Sitting::Sitting()
    : SequenceAct("Sitting", 50, {},
                  {{K::Sitting_00_Loop, 5},
                   {K::Sitting_02, End},
                   {K::Sitting_00_Loop, 5},
                   {K::Sitting_03_Chewing, End},
                   {K::Sitting_00_Loop, 5},
                   {K::Sitting_Cleaning, End}},
                  2, std::nullopt) {}

SittingScratching::SittingScratching()
    : SequenceAct("SittingScratching", 20, {{K::Sitting_00_Loop, 5}, {K::Sitting_Scratching, End}}, {}, 0,
                  std::nullopt) {}

// The transition into lying sits in the prologue so that it plays once. The two cycles then take
// 20 s of loop plus four clips, and the finish clip leads back to sitting.
Lying::Lying()
    : SequenceAct("Lying", 50, {{K::Trans_Sitting_to_Lying, End}},
                  {{K::Lying_00_Loop, 5}, {K::Lying_01, End}, {K::Lying_00_Loop, 5}, {K::Lying_02, End}}, 2,
                  K::Trans_Lying_to_Sitting) {}

LyingCleaning::LyingCleaning()
    : SequenceAct(
          "LyingCleaning", 50, {{K::Trans_Sitting_to_Lying, End}},
          {{K::Lying_00_Loop, 5}, {K::Lying_02, End}, {K::Lying_00_Loop, 5}, {K::Lying_Cleaning, End}}, 2,
          K::Trans_Lying_to_Sitting) {}

// The standing transition is cross-faded to and, in the same step, replaced by the standing loop.
Stand::Stand()
    : SequenceAct("Stand", 40,
                  {{K::Trans_Sitting_to_Stand, ClipStep::FadeOnly},
                   {K::Stand_00_Loop, 5},
                   {K::Stand_01, End},
                   {K::Stand_00_Loop, 5},
                   {K::Stand_02, End},
                   {K::Stand_00_Loop, 5}},
                  {}, 0, K::Trans_Stand_to_Sitting) {}

// With no timed step, the act lasts as long as its three clips. Without an animator each PlayToEnd
// returns at once, so Play ends without waiting.
StandAlert::StandAlert()
    : SequenceAct(
          "StandAlert", 5,
          {{K::Trans_Sitting_to_StandHind, End}, {K::StandAlerted_00, End}, {K::StandAlerted_Checking, End}},
          {}, 0, K::Trans_StandHind_to_Sitting) {}

StandHind::StandHind()
    : SequenceAct("StandHind", 5,
                  {{K::Trans_Sitting_to_StandHind, End}, {K::StandHind_00, End}, {K::StandHind_01, End}}, {},
                  0, K::Trans_StandHind_to_Sitting) {}

}  // namespace quill
