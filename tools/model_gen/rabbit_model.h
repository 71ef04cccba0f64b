// The rabbit: its node hierarchy of soft parts, fur colours, attachment points and every clip.
#pragma once

#include "model_gen/asset.h"

namespace quill::model_gen {

// Node "Rabbit" is the root; joints follow the rig's table; anchors "BowTieAnchor", "RingAnchor",
// "CameraLookPoint", "HeartPoint" and "FoodPoint" carry no mesh. Node transforms are the sitting pose.
Asset BuildRabbit();

// The same rabbit without animations, for quick previews of the geometry.
Asset BuildRabbitGeometry();

}  // namespace quill::model_gen
