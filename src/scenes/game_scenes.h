// Registration of the game's scenes (Garden, Puzzle, ThreeMatch) with the scene manager.
#pragma once

namespace quill::platform {
class SceneManager;
class Object;
}  // namespace quill::platform

namespace quill {

void RegisterGameScenes(platform::SceneManager& scenes);

// The start-up pieces every scene carries: frame rate and resolution, low-memory handling and the
// localized tables.
void AddSceneSystems(platform::SceneManager& scenes);

}  // namespace quill
