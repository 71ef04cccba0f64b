// Registration of the game's scenes (Garden, Puzzle, ThreeMatch) with the scene manager.
#pragma once

#include <filesystem>

namespace quill::platform {
class SceneManager;
}  // namespace quill::platform

namespace quill {

void RegisterGameScenes(platform::SceneManager& scenes);
// The same with the garden laid out by another layout file (benchmarks compare gardens side by side).
void RegisterGameScenes(platform::SceneManager& scenes, std::filesystem::path gardenLayout);

}  // namespace quill
