// The clip sheet: every clip of a model drawn at four moments into one labelled picture, for reviewing
// motion.
#pragma once

#include <filesystem>
#include <string>

namespace quill::platform {

struct ClipSheetLayout {
    int cellWidth = 240;
    int cellHeight = 220;
    int clipsPerRow = 2;  // each clip takes four cells: its start, 1/3, 2/3 and end
};

// Renders `modelFile`'s clips into the PNG `png` through a hidden GL window of its own (SDL's offscreen
// driver is enough), with the same renderer as the game. Needs no live world. False, with the reason in
// `error`, when the model does not load, has no clips, no GL context can be had or the file cannot be
// written.
bool WriteClipSheet(const std::filesystem::path& modelFile, const std::filesystem::path& png,
                    std::string* error, const ClipSheetLayout& layout = {});

}  // namespace quill::platform
