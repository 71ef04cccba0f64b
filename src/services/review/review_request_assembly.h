// Assembling the review request: its event, its two dialog templates and the surviving review flow.
#pragma once

namespace quill {

struct SceneAssembly;

void AssembleReviewRequest(SceneAssembly& assembly);

}  // namespace quill
