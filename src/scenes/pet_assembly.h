// The rabbit's scene object: its model, clip player, look-at, navigation agent, brain, body and wearables.
#pragma once

#include "platform/scene/scene.h"
#include "scenes/garden_layout.h"

namespace quill::platform {
class Object;
class SceneManager;
}  // namespace quill::platform

namespace quill {

// Builds "Pet" at the layout's first start position, with start-position markers for a returning rabbit.
// Without the generated rabbit model, a plain stand-in body is built and the error logged.
// `withBrain` false leaves the Brain out (tests put their own in, with the acts they need).
// The carrot the rabbit is fed: a Food with the big, middle and small models, sized to the rabbit.
platform::Template CarrotFoodTemplate(platform::SceneManager& scenes);

platform::Object* BuildPet(platform::SceneManager& scenes, const GardenLayout& layout, bool withBrain = true);

}  // namespace quill
