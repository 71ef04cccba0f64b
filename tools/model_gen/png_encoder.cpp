// PNG encoding through stb_image_write, into memory.
#include "model_gen/png_encoder.h"

#include <stdexcept>

#include <stb_image_write.h>

namespace quill::model_gen {

namespace {

// Checks a picture's size, then has stb_image_write encode it, collecting the bytes through a
// callback that appends to a vector.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
    // The encoder gets only a pointer and the dimensions, so a buffer shorter than width * height
    // * 4 would be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * image.height * 4) {
        throw std::invalid_argument("picture '" + image.name + "' has no pixels or a wrong size");
    }
    std::vector<uint8_t> out;
    if (stbi_write_png_to_func(&AppendBytes, &out, image.width, image.height, 4, image.rgba.data(),
                               image.width * 4) == 0) {
        throw std::runtime_error("could not encode picture '" + image.name + "'");
    }
    return out;
}

}  // namespace quill::model_gen
