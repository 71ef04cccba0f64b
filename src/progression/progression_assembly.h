// What progression adds to the garden: the header's level read-out, the item manager and the love points.
#pragma once

namespace quill {

class SceneAssembly;

// LevelUI on the layer "HeaderCanvas", showing on its "levelText" label.
void AssembleLevelUI(SceneAssembly& assembly);

// "ItemManager" under the layer "NonDestroyedObjects", so the owned items survive scene changes.
void AssembleItemManager(SceneAssembly& assembly);

// "LovePoint" under the layer "Condition".
void AssembleLovePoint(SceneAssembly& assembly);

}  // namespace quill
