// Texture creation and PNG loading (stb_image).
#include "platform/render/texture.h"

#include <stb_image.h>

#include <algorithm>

#include "platform/log/log.h"

namespace quill::platform {

// Builds RGBA images on the CPU, filled with one colour or decoded from a file, and wraps them in
// sprites. Marking a change bumps the version and grows a single dirty rectangle, so an upload can
// send just that part. Releasing the pixels does nothing when `keepPixels` is set or they are
// already gone.
void Texture::ReleasePixels() const {
    if (keepPixels || pixelsReleased) return;
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(rgba);
    pixelsReleased = true;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto t = std::make_shared<Texture>();
    t->width = width;
    t->height = height;
    t->rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < t->rgba.size(); i += 4) {
        t->rgba[i] = r;
        t->rgba[i + 1] = g;
        t->rgba[i + 2] = b;
        t->rgba[i + 3] = a;
    }
    return t;
}

void Texture::MarkChanged(Region r) {
    ++version;
    if (!changed) {
        changed = r;
        return;
    }
    // The smallest rectangle around both: 2x2 at (0, 0) and 1x1 at (5, 5) give 6x6 at (0, 0).
    const int x0 = std::min(changed->x, r.x), y0 = std::min(changed->y, r.y);
    const int x1 = std::max(changed->x + changed->width, r.x + r.width);
    const int y1 = std::max(changed->y + changed->height, r.y + r.height);
    changed = Region{x0, y0, x1 - x0, y1 - y0};
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image convert to RGBA whatever the file holds.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        log::Error("Cannot load the image '{}': {}", path, stbi_failure_reason());
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->name = path;
    t->width = w;
    t->height = h;
    t->rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    s->name = texture ? texture->name : "";
    s->pixelSize = texture ? glm::vec2(texture->width, texture->height) : glm::vec2(0.0f);
    // Moved last, since the name and size above are read from it.
    s->texture = std::move(texture);
    return s;
}

}  // namespace quill::platform
