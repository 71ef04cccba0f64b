// What the foundation adds to the scenes: the scene systems, the surviving app object and the play time.
#pragma once

namespace quill::platform {
class SceneManager;
}  // namespace quill::platform

namespace quill {

class SceneAssembly;

// "SceneSystems", in every scene: frame rate and resolution, low-memory handling and the localized tables.
void AddSceneSystems(platform::SceneManager& scenes);
void AssembleSceneSystems(SceneAssembly& assembly);

// The layer "NonDestroyedObjects": survives scene changes once the garden first runs; app-wide components
// (ItemManager) go under it.
void AssembleSurvivingObjects(SceneAssembly& assembly);

// "ElapsedTime": the play-time accounting of the garden.
void AssembleElapsedTime(SceneAssembly& assembly);

}  // namespace quill
