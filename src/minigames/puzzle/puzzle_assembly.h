// What the puzzle scene holds: its canvas, the board with its content templates, the strip, the drag and
// the manager.
#pragma once

#include <string>

#include "platform/scene/template.h"

namespace quill::platform {
class SceneManager;
}

namespace quill {

class SceneAssembly;

void AssemblePuzzle(SceneAssembly& assembly);

// The content of one puzzle: a framed board showing a faint preview of picture `pictureId`, with the 16
// pieces "piece_1" .. "piece_16" each at its right place. Missing pictures give plain coloured pieces.
platform::Template PuzzleContentTemplate(platform::SceneManager& scenes, int pictureId);

// The strip's slots: one more than a puzzle's pieces never hurts, fewer would leave pieces out.
inline constexpr int PieceWrapCount = 16;

}  // namespace quill
