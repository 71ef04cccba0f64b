// What the game over adds to the garden: the checker and the panel with its "restartBtn".
#pragma once

namespace quill {

class SceneAssembly;

// "GameOver", a canvas above the garden's screens whose first child is the hidden panel, and
// "GameOverChecker".
void AssembleGameOver(SceneAssembly& assembly);

}  // namespace quill
