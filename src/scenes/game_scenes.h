// Registration of the game's scenes (Garden, Puzzle, ThreeMatch) with the scene manager.
#pragma once

namespace quill::platform {
class SceneManager;
}  // namespace quill::platform

namespace quill {

void RegisterGameScenes(platform::SceneManager& scenes);

}  // namespace quill
