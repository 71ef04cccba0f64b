// The garden's scenery: ground with grass and flowers, sky, light, hills, and the obstacles of the layout,
// built from shapes with soft vertex colours; obstacles get colliders so rays and the walk can find them.
#pragma once

#include "assembly/garden_layout.h"

namespace quill::platform {
class Object;
class SceneManager;
}  // namespace quill::platform

namespace quill {

// Builds everything under one "Scenery" object and returns it. Same layout, same garden, every time.
platform::Object* BuildGardenScenery(platform::SceneManager& scenes, const GardenLayout& layout);

}  // namespace quill
