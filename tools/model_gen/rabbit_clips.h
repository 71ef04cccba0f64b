// The rabbit's resting poses and its 42 clips, authored as keyed poses and baked onto the rig's nodes.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "model_gen/asset.h"
#include "model_gen/clip_baker.h"
#include "model_gen/rabbit_rig.h"

namespace quill::model_gen {

// Clip names in the game's animation-key order.
inline constexpr int kClipCount = 42;
const std::array<std::string_view, kClipCount>& ClipNames();

// The resting poses the transitions leave and enter (each is frame 0 of its resting clip).
Pose SittingPose();
Pose LyingPose();
Pose StandPose();
Pose StandHindPose();
Pose StandAlertedPose();
Pose WalkPose();
// The sitting pose with its limbs planted: the nodes' own transforms.
Pose RestPose();

// Every clip, in the order of ClipNames().
std::vector<KeyedClip> RabbitKeyedClips();

// Bakes every clip onto the joint nodes of a rabbit asset (found by name) and adds them as animations.
void AddRabbitClips(Asset& asset);

}  // namespace quill::model_gen
