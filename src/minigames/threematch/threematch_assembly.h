// The three-match scene's board, round and result, assembled as one feature.
#pragma once

namespace quill {

class SceneAssembly;

// The camera, the sky, the framed board with its tile and piece templates, the score, timer and guide
// panel, and the result dialog's template.
void AssembleThreeMatch(SceneAssembly& assembly);

}  // namespace quill
