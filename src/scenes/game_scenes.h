// Registration of the game's scenes (Garden, Puzzle, ThreeMatch) with the scene manager.
#pragma once

#include <filesystem>

namespace quill::platform {
class SceneManager;
class Object;
}  // namespace quill::platform

namespace quill {

void RegisterGameScenes(platform::SceneManager& scenes);
// The same with the garden laid out by another layout file (benchmarks compare gardens side by side).
void RegisterGameScenes(platform::SceneManager& scenes, std::filesystem::path gardenLayout);

// The start-up pieces every scene carries: frame rate and resolution, low-memory handling and the
// localized tables.
void AddSceneSystems(platform::SceneManager& scenes);

}  // namespace quill
