// Picture: one generated image and the catalogue of every picture the game loads from Images/.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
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

// Every picture, in a fixed order.
const std::vector<PictureSpec>& PictureSpecs();
Picture Render(const PictureSpec& spec);
std::vector<Picture> RenderAll();

// PNG bytes of the picture; the same picture always gives the same bytes.
std::vector<uint8_t> EncodePng(const Picture& picture);

// All pictures laid out in rows on a flat background, for reviewing them together.
Picture ContactSheet(const std::vector<Picture>& pictures, uint32_t background);

}  // namespace quill::ui_gen
