// Keyframed poses to sampled node channels: smooth interpolation, ground contact, seamless loops.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model_gen/asset.h"
#include "model_gen/rabbit_rig.h"

namespace quill::model_gen {

struct PoseKey {
    float time = 0.0f;
    Pose pose;
    bool flat = false;  // the motion comes to rest at this key instead of flowing through it
};

// A short movement laid over a clip's keyed motion: `delta` (angles, moves, scale changes and plant weights,
// all added) rises from nothing at `start` to full at `peak` of the way through and falls back to nothing at
// start + duration. With `cycles` > 0 it also pulses that many times (chewing, scratching, nose twitches).
struct Accent {
    float start = 0.0f;
    float duration = 0.0f;
    Pose delta = ZeroDelta();
    float peak = 0.5f;
    int cycles = 0;

    float Weight(float time) const;
    // A pose of zeros, for building deltas.
    static Pose ZeroDelta();
};

// A clip is a list of keyed poses from time 0 to its length plus accents inside that span. A loop's last
// key must repeat its first.
struct KeyedClip {
    std::string name;
    bool loop = false;
    std::vector<PoseKey> keys;
    std::vector<Accent> accents;

    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
};

// The pose at a time: a smooth curve through the keys (resting at the ends of a non-loop, flowing across
// the seam of a loop), plus the accents, then limbs planted. At a key's time the key's own pose is used
// unchanged, so the first and last poses of a clip are exactly its first and last keys.
Pose SampleClip(const KeyedClip& clip, float time);

// Bakes clips into animations on the nodes of the joints: rotation of every joint, translation and scale of
// the joints some clip moves or scales. Keys are sampled `fps` times a second plus the clip's end; a
// channel that does not change within a clip keeps just its first and last key.
std::vector<Animation> BakeClips(const std::vector<KeyedClip>& clips,
                                 const std::array<int, kJointCount>& nodeOf, const Pose& rest, float fps);

}  // namespace quill::model_gen
