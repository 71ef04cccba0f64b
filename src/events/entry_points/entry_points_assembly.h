// Assembling the garden's buttons to the mini-games: the puzzle button and the three-match button with its
// entry dialog.
#pragma once

namespace quill {

class SceneAssembly;

// On the garden's button bar (BtnCanvas); the flights land through the progression's flight layer.
void AssembleMiniGameEntryPoints(SceneAssembly& assembly);

}  // namespace quill
