// Geometry and colours of the gift boxes, in metres.
#include "model_gen/gift_boxes.h"

#include <glm/common.hpp>

#include "model_gen/mesh.h"
#include "model_gen/shape_math.h"

namespace quill::model_gen {
namespace {

struct BoxColours {
    glm::vec3 paper;
    glm::vec3 ribbon;
};

// A rounded block with a soft vertical shade, darker toward the ground.
Mesh Block(const glm::vec3& center, const glm::vec3& half, const glm::vec3& colour) {
    Mesh m = Superellipsoid(center, half, 0.18f, 0.18f, 16, 10);
    SmoothNormals(m);
    Paint(m, [&](const glm::vec3& p, const glm::vec3&) {
        // Colours stay within 0..1, as glTF's normalized vertex colours must.
        return Opaque(glm::clamp(Mix(colour * 0.82f, colour, Smooth(0.0f, 0.09f, p.y)), 0.0f, 1.0f));
    });
    return m;
}

Asset GiftBox(const BoxColours& c) {
    Asset asset;
    const int material = asset.AddMaterial(Material{"GiftBox", glm::vec4(1.0f), 0.0f, 0.6f, -1, false});
    const int node = asset.AddNode("GiftBox", -1);
    Mesh box = Block({0.0f, 0.038f, 0.0f}, {0.045f, 0.038f, 0.045f}, c.paper);
    box.Append(Block({0.0f, 0.08f, 0.0f}, {0.05f, 0.011f, 0.05f}, c.paper * 1.06f));
    // The ribbon crosses the body and the lid both ways, standing just proud of them.
    box.Append(Block({0.0f, 0.038f, 0.0f}, {0.0465f, 0.0385f, 0.009f}, c.ribbon));
    box.Append(Block({0.0f, 0.038f, 0.0f}, {0.009f, 0.0385f, 0.0465f}, c.ribbon));
    box.Append(Block({0.0f, 0.08f, 0.0f}, {0.0515f, 0.0115f, 0.0095f}, c.ribbon));
    box.Append(Block({0.0f, 0.08f, 0.0f}, {0.0095f, 0.0115f, 0.0515f}, c.ribbon));
    // The bow: two loops leaning out over the lid and the knot between them.
    for (const float side : {-1.0f, 1.0f}) {
        Mesh loop = Ellipsoid(glm::vec3(0.0f), {0.022f, 0.013f, 0.009f}, 14, 8);
        TransformMesh(loop, Translate({side * 0.018f, 0.101f, 0.0f}) * Rotate({0.0f, 0.0f, side * 28.0f}));
        SmoothNormals(loop);
        PaintSolid(loop, c.ribbon);
        box.Append(loop);
    }
    Mesh knot = Ellipsoid({0.0f, 0.097f, 0.0f}, glm::vec3(0.009f), 10, 6);
    PaintSolid(knot, c.ribbon * 0.9f);
    box.Append(knot);
    asset.nodes[size_t(node)].primitives.push_back({std::move(box), material});
    return asset;
}

}  // namespace

std::vector<std::pair<std::string, Asset>> BuildGiftBoxes() {
    return {
        {"gift_box_left.glb", GiftBox({{0.96f, 0.47f, 0.56f}, {1.0f, 0.84f, 0.42f}})},
        {"gift_box_center.glb", GiftBox({{0.55f, 0.79f, 0.92f}, {0.97f, 0.47f, 0.56f}})},
        {"gift_box_right.glb", GiftBox({{1.0f, 0.84f, 0.42f}, {0.55f, 0.78f, 0.43f}})},
    };
}

}  // namespace quill::model_gen
