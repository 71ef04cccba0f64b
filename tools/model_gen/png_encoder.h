// PNG encoding of the generator's RGBA pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "model_gen/asset.h"

namespace quill::model_gen {

// The same picture always gives the same bytes.
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace quill::model_gen
