// Picture: one generated image and the catalogue of every picture the game loads from Images/.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "raster.h"

namespace quill::ui_gen {

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, rows top to bottom
};

struct PictureSpec {
    std::string name;  // file name without extension
    int width = 0;
    int height = 0;
    std::function<void(Raster&)> draw;
};

// Every picture the generator can draw, in a fixed order.
const std::vector<PictureSpec>& PictureSpecs();

// The names of a picture list (tools/ui_gen/pictures.txt): one per line; blank lines and lines starting
// with '#' are skipped. std::nullopt, with the line in `error`, when a line is not a plain name.
std::optional<std::vector<std::string>> ParsePictureList(std::string_view text, std::string* error);

// The specs of the listed names, in the list's order. std::nullopt, naming the culprit in `error`, for a
// name nothing draws or a drawn picture the list leaves out: the build expects exactly the listed files.
std::optional<std::vector<PictureSpec>> SpecsForList(const std::vector<std::string>& names,
                                                     std::string* error);
Picture Render(const PictureSpec& spec);

// PNG bytes of the picture; the same picture always gives the same bytes.
std::vector<uint8_t> EncodePng(const Picture& picture);

// All pictures laid out in rows on a flat background, for reviewing them together.
Picture ContactSheet(const std::vector<Picture>& pictures, uint32_t background);

}  // namespace quill::ui_gen
