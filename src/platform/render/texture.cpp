// Texture creation and picture loading (PNG through libpng, anything else through stb_image).
#include "platform/render/texture.h"

#include <png.h>
#include <stb_image.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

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

namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};

void IgnorePngWarning(png_structp, png_const_charp) {}

// A PNG decoded row by row straight into `t`'s pixels as RGBA8. stb_image holds the whole inflated picture
// and its own output beside the result, about twice the picture again at the peak, which a large atlas feels
// in a small memory budget. False for a file that is not a PNG (or is damaged), with `t` left empty.
bool LoadPng(const std::string& path, Texture& t) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    png_byte signature[8];
    if (!file || std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Everything a failed read can leave behind exists before the jump point: libpng reports errors by
    // jumping back here.
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::vector<uint8_t>().swap(t.rgba);
        return false;
    }
    png_init_io(png, file.get());
    png_set_sig_bytes(png, sizeof signature);
    png_read_info(png, info);
    // Palettes, grey and low bit depths expand, 16 bits drop to 8, a missing alpha becomes opaque.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4)
        png_error(png, "not RGBA8 after conversion");
    t.width = static_cast<int>(w);
    t.height = static_cast<int>(h);
    t.rgba.resize(static_cast<size_t>(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = t.rgba.data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    auto t = std::make_shared<Texture>();
    t->name = path;
    if (LoadPng(path, *t)) return t;
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        log::Error("Cannot load the image '{}': {}", path, stbi_failure_reason());
        return nullptr;
    }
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
