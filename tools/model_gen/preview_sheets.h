// The preview pictures of the rabbit and props: views, resting poses, clip film strips.
#pragma once

#include <filesystem>
#include <string>

#include "model_gen/asset.h"
#include "model_gen/preview_renderer.h"

namespace quill::model_gen {

// A camera circling the target: 0 degrees looks at the rabbit's face, 90 at its left side.
PreviewCamera Orbit(float yawDegrees, float pitchDegrees, float distance, const glm::vec3& target);

// The part's nodes hung under the named node of the base (a wearable on its anchor), all its primitives
// wearing `material` of the part (or their own when -1). Throws std::invalid_argument without that node.
Asset Attach(Asset base, const Asset& part, const std::string& anchor, int material);

// Writes PNG previews into `dir` (created if missing) and prints each path.
void WritePreviews(const std::filesystem::path& dir);

// One clip from the front, the front left and the side, eight moments each, as `dir`/<clip>_views.png.
void WriteClipPreview(const std::filesystem::path& dir, const std::string& clip);

}  // namespace quill::model_gen
