// What the pet adds to the garden: the rabbit (model, clip player, look-at, navigation agent, brain, body and
// wearables), the carrot it is fed, and its condition (stomach, feeling, birth, name, growth log).
#pragma once

#include "platform/scene/template.h"

namespace quill::platform {
class Object;
class SceneManager;
}  // namespace quill::platform

namespace quill {

struct GardenLayout;
class SceneAssembly;

// The carrot the rabbit is fed: a Food with the big, middle and small models, sized to the rabbit.
platform::Template CarrotFoodTemplate(platform::SceneManager& scenes);

// Builds "Pet" at the layout's first start position, with start-position markers for a returning rabbit.
// Without the generated rabbit model, a plain stand-in body is built and the error logged.
// `withBrain` false leaves the Brain out (tests put their own in, with the acts they need).
platform::Object* BuildPet(platform::SceneManager& scenes, const GardenLayout& layout, bool withBrain = true);

// "Pet" with its Brain, as BuildPet builds it.
void AssemblePet(SceneAssembly& assembly);

// The layer "Condition" with the rabbit's Stomach, Feeling, Birth, Name and GrowthSizeLogger.
void AssemblePetCondition(SceneAssembly& assembly);

}  // namespace quill
