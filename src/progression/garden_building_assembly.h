// What garden building adds: the 55 garden objects with the controller that shows them, the show's heart
// effect and the garden level button with its dialog.
#pragma once

namespace quill {

class SceneAssembly;

// "GardenObjects" from the generated model, each child a GardenObject that blocks the walk with its
// footprint, hidden until its level; "GardenObjectController" with the show camera "GardenCamera" and the
// rabbit's safe spot; "GardenLevelBtn" at the start of the header's "LevelRow".
void AssembleGardenBuilding(SceneAssembly& assembly);

}  // namespace quill
