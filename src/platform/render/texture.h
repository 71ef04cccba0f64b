// Textures (RGBA8 images the renderer uploads on first use) and sprites (a texture region).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace quill::platform {

struct Texture {
    // A rectangle of pixels.
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
    };

    std::string name;
    int width = 0;
    int height = 0;
    // width * height * channels, rows top to bottom. Once uploaded whole, the renderer keeps the pixels on
    // the GPU only and frees them here, unless `keepPixels` asks for them (a texture drawn into later).
    mutable std::vector<uint8_t> rgba;
    int channels = 4;    // 4: RGBA; 1: one 8-bit channel (glyph coverage), which shaders read as red
    bool smooth = true;  // linear filtering
    bool keepPixels = false;
    // Set by the renderer; bump `version` after changing pixels so it uploads again.
    mutable uint32_t gpuHandle = 0;
    // Where the GPU copy goes back when the texture does: the renderer frees what it finds there between
    // frames, so a picture shown for a while (a dialog's) costs nothing once nothing holds it.
    mutable std::shared_ptr<std::vector<uint32_t>> gpuReleases;
    mutable uint32_t uploadedVersion = 0;
    mutable int uploadedWidth = 0, uploadedHeight = 0;
    // The size of what went up: a side that is a power of two one texel longer, the image in the top-left
    // corner (see GlRenderer::Bind). Texture coordinates of the image are scaled by UvScale() to reach it.
    mutable int gpuWidth = 0, gpuHeight = 0;
    // Every pixel was fully opaque at the last full upload.
    mutable bool uploadedOpaque = false;
    uint32_t version = 1;
    // Pixels changed since the last upload; while set (and the size is unchanged) only they are sent.
    mutable std::optional<Region> changed;
    mutable bool pixelsReleased = false;

    // What texture coordinates of the image are multiplied by on the GPU: (1, 1) unless it went up padded.
    glm::vec2 UvScale() const {
        if (gpuWidth <= 0 || gpuHeight <= 0) return {1.0f, 1.0f};
        return {static_cast<float>(uploadedWidth) / static_cast<float>(gpuWidth),
                static_cast<float>(uploadedHeight) / static_cast<float>(gpuHeight)};
    }

    Texture() = default;
    // One texture is one GPU copy: a copy would hand the same one back twice.
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture() {
        if (gpuHandle != 0 && gpuReleases) gpuReleases->push_back(gpuHandle);
    }

    // Bumps `version` and adds the rectangle to `changed`.
    void MarkChanged(Region region);
    // True once the renderer freed the pixels after their upload.
    bool PixelsReleased() const { return pixelsReleased; }
    // Frees the CPU pixels (the GPU keeps its copy); only without `keepPixels`.
    void ReleasePixels() const;

    static std::shared_ptr<Texture> Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Loads a PNG (or any format stb_image reads); nullptr and a log line on failure.
    static std::shared_ptr<Texture> LoadFile(const std::string& path);
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 (v down)
    glm::vec2 pixelSize{0.0f};

    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture);
};

}  // namespace quill::platform
