// Textures (RGBA8 images the renderer uploads on first use) and sprites (a texture region).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace quill::platform {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
    bool smooth = true;         // linear filtering
    // Set by the renderer; bump `version` after changing pixels so it uploads again.
    mutable uint32_t gpuHandle = 0;
    mutable uint32_t uploadedVersion = 0;
    uint32_t version = 1;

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
