// Registration of the game's scenes (Garden, Puzzle, ThreeMatch) with the scene manager.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "assembly/scene_assembly.h"

namespace quill::platform {
class SceneManager;
}  // namespace quill::platform

namespace quill {

void RegisterGameScenes(platform::SceneManager& scenes);
// The same with the garden laid out by another layout file (benchmarks compare gardens side by side).
void RegisterGameScenes(platform::SceneManager& scenes, std::filesystem::path gardenLayout);

// The garden's features in build order: the one list that names them all.
std::span<const Feature> GardenFeatures();
// A garden built from `features` under `name` (tests add a feature to the list this way).
void RegisterGardenScene(platform::SceneManager& scenes, std::string name, std::span<const Feature> features,
                         std::filesystem::path gardenLayout);

}  // namespace quill
