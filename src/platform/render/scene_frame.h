// SceneFrame: what one frame of the scene draws, in drawing order, gathered from the world without GL; and
// which pixels two such frames draw differently, so a renderer that keeps the last frame redraws only those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/color.h"
#include "platform/render/renderers.h"

namespace quill::platform {

class World;
struct Mesh;

// Target pixels [x0, x1) x [y0, y1), rows counted from the bottom as GL does.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    int64_t Area() const { return Empty() ? 0 : static_cast<int64_t>(x1 - x0) * (y1 - y0); }
    // The bounds of both; an empty one adds nothing.
    PixelRect Union(const PixelRect& other) const;
    // `by` pixels larger on every side, within a `width` x `height` target.
    PixelRect Grown(int by, int width, int height) const;
    bool operator==(const PixelRect&) const = default;
};

struct SceneCameraView {
    glm::mat4 viewProj{1.0f};
    glm::vec3 eye{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // billboards face it
    bool clearsColor = true;
    Color background;
    bool operator==(const SceneCameraView&) const = default;
};

struct SceneEnvironment {
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // unit length
    glm::vec3 lightColor{1.0f};                   // times the intensity
    Color ambient;
    Color fogColor;
    float fogStart = 0.0f, fogEnd = 0.0f;
    bool fog = false;
    bool operator==(const SceneEnvironment&) const = default;
};

enum class ScenePass : uint8_t { Opaque, Shadow, Transparent, Sprite, Particle };

// One draw: everything that decides its pixels, and the pixels it may touch.
struct SceneDraw {
    const void* source = nullptr;  // the component it comes from; compared, never followed
    size_t part = 0;               // which particle of its system
    size_t camera = 0;             // index into SceneFrame::cameras
    ScenePass pass = ScenePass::Opaque;
    std::shared_ptr<Mesh> mesh;  // nullptr: the renderer's unit quad (shadows, sprites, particles)
    uint32_t meshVersion = 0;
    Material material;  // a shadow's texture is the renderer's own soft disc
    uint32_t textureVersion = 0;
    Color tint = Color::White();
    glm::mat4 model{1.0f};
    bool onTop = false;  // drawn over whatever stands in front
    PixelRect rect;

    // Everything but `rect` is the same: the draw puts the same pixels in the same place.
    bool SameLook(const SceneDraw& other) const;
};

struct SceneFrame {
    int width = 0, height = 0;
    std::vector<SceneCameraView> cameras;  // in drawing order
    SceneEnvironment environment;
    std::vector<SceneDraw> draws;  // in drawing order, camera by camera

    // The enabled cameras' views of the world into a `width` x `height` target: opaque meshes nearest
    // first with a mesh around the eye (the sky) after them, then blob shadows, transparent meshes far to
    // near, sprites by sorting order and particles. Meshes wholly outside a camera's view are left out.
    // `prepare` is called for every mesh whose current version has no bounds yet (the renderer uploads
    // it, which sets them).
    static SceneFrame Gather(World& world, int width, int height, const std::function<void(Mesh&)>& prepare);
};

// The pixels `now` draws differently from `before`: none when it draws the same; the whole target when its
// size, a camera or the light changed; otherwise the bounds of every draw that appeared, went or changed,
// at its old place and its new one.
PixelRect ChangedPixels(const SceneFrame& before, const SceneFrame& now);

// The pixels a box (in model space) covers through `modelViewProj` in a `width` x `height` target, with a
// pixel to spare; the whole target when part of it lies behind the eye.
PixelRect ProjectedRect(const glm::mat4& modelViewProj, const glm::vec3& boundsMin,
                        const glm::vec3& boundsMax, int width, int height);

}  // namespace quill::platform
