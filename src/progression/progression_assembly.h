// What progression adds to the garden: the level read-out with its gauge and buttons, the flying points, the
// item manager, the love points and the level.
#pragma once

namespace quill {

class SceneAssembly;

// LevelUI on the layer "HeaderCanvas", showing on its "levelText" label, with the gauge, "LevelUpBtn" and
// "GardenLevelBtn" in its "LevelRow"; the "PointGetAnimationController" pool under "CommandCanvas".
void AssembleLevelUI(SceneAssembly& assembly);

// "ItemManager" under the layer "NonDestroyedObjects", so the owned items survive scene changes.
void AssembleItemManager(SceneAssembly& assembly);

// "LovePoint" under the layer "Condition".
void AssembleLovePoint(SceneAssembly& assembly);

// "Level" under the layer "Condition".
void AssembleLevel(SceneAssembly& assembly);

}  // namespace quill
