// The preview pictures of the rabbit and props: views, resting poses, clip film strips.
#pragma once

#include <filesystem>
#include <string>

namespace quill::model_gen {

// Writes PNG previews into `dir` (created if missing) and prints each path.
void WritePreviews(const std::filesystem::path& dir);

// One clip from the front, the front left and the side, eight moments each, as `dir`/<clip>_views.png.
void WriteClipPreview(const std::filesystem::path& dir, const std::string& clip);

}  // namespace quill::model_gen
