// Geometry of the butterflies and birds, in metres: a butterfly spans about 10 cm (a large one: a smaller
// one would be a speck from the rabbit's camera), a bird is about 14 cm from beak to tail.
#include "model_gen/flight_objects.h"

#include <cmath>
#include <cstdint>
#include <functional>

#include <glm/geometric.hpp>

#include "model_gen/shape_math.h"

namespace quill::model_gen {
namespace {

// A flat wing in the xz plane from its hinge at the origin out along +x: the outline `rim` (listed around
// from the leading edge), a ring halfway out coloured `inner`, the rim coloured by `edge(i)`.
Mesh FlatWing(const std::vector<glm::vec2>& rim, const glm::vec3& root, const glm::vec3& inner,
              const std::function<glm::vec3(size_t)>& edge) {
    Mesh m;
    m.positions.push_back(glm::vec3(0.0f));
    m.colors.push_back(Opaque(root));
    for (const glm::vec2& p : rim) {
        m.positions.push_back(glm::vec3(p.x * 0.5f, 0.0f, p.y * 0.5f));
        m.colors.push_back(Opaque(inner));
    }
    for (size_t i = 0; i < rim.size(); ++i) {
        m.positions.push_back(glm::vec3(rim[i].x, 0.0f, rim[i].y));
        m.colors.push_back(Opaque(edge(i)));
    }
    m.normals.assign(m.positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    const auto n = static_cast<uint32_t>(rim.size());
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const uint32_t a = 1 + i, b = 2 + i, c = 1 + n + i, d = 2 + n + i;
        // Counter-clockwise seen from above (+y).
        m.indices.insert(m.indices.end(), {0, a, b});
        m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
    }
    return m;
}

// Everything of the asset `by` times larger about its root's origin.
void Scale(Asset& asset, float by) {
    for (Node& node : asset.nodes) {
        if (node.parent >= 0) node.translation *= by;
        for (Primitive& p : node.primitives)
            TransformMesh(p.mesh, glm::scale(glm::mat4(1.0f), glm::vec3(by)));
    }
}

Material FlightMaterial() {
    return Material{"Flight", glm::vec4(1.0f), 0.0f, 0.8f, -1, true};
}

struct ButterflyColours {
    const char* key;
    const char* file;
    uint32_t wing, deep, spot;
};

Asset Butterfly(const ButterflyColours& c) {
    Asset asset;
    const int material = asset.AddMaterial(FlightMaterial());
    const int root = asset.AddNode(c.key, -1);
    const glm::vec3 body = Mix(Hex(c.deep), glm::vec3(0.1f), 0.5f);
    Mesh m = Ellipsoid({0.0f, 0.006f, -0.002f}, {0.0035f, 0.0035f, 0.015f}, 6, 5);
    m.Append(Ellipsoid({0.0f, 0.007f, 0.015f}, glm::vec3(0.004f), 6, 4));
    for (float side : {-1.0f, 1.0f}) {
        m.Append(Tube(
            3, 3,
            [side](float t) {
                return glm::vec3(side * 0.009f * t, 0.009f + 0.006f * t, 0.017f + 0.014f * t);
            },
            [](float t) { return t < 0.92f ? 0.0005f : 0.0009f; }, {1.0f, 0.0f, 0.0f}));
    }
    SmoothNormals(m);
    PaintSolid(m, body);
    asset.nodes[size_t(root)].primitives.push_back({std::move(m), material});

    // The forewing reaches forward and out, the hindwing rounds off behind.
    const std::vector<glm::vec2> rim = {
        {0.002f, 0.010f},  {0.014f, 0.017f},  {0.027f, 0.020f},  {0.036f, 0.017f},
        {0.037f, 0.008f},  {0.030f, -0.001f}, {0.026f, -0.008f}, {0.024f, -0.016f},
        {0.016f, -0.024f}, {0.007f, -0.022f}, {0.002f, -0.012f},
    };
    Mesh wing = FlatWing(rim, Hex(c.deep), Hex(c.wing), [&](size_t i) {
        // Dark borders with pale spots at the forewing's tip and the hindwing's edge.
        return (i == 3 || i == 7) ? Hex(c.spot) : Mix(Hex(c.deep), Hex(c.wing), 0.25f);
    });
    for (float side : {1.0f, -1.0f}) {
        const int node = asset.AddNode(side > 0 ? "Wing_L" : "Wing_R", root, {side * 0.002f, 0.008f, 0.002f});
        asset.nodes[size_t(node)].primitives.push_back({side > 0 ? wing : MirroredX(wing), material});
    }
    Scale(asset, 1.4f);
    return asset;
}

struct BirdColours {
    const char* key;
    const char* file;
    uint32_t body, deep, belly;
};

Asset Bird(const BirdColours& c) {
    Asset asset;
    const int material = asset.AddMaterial(FlightMaterial());
    const int root = asset.AddNode(c.key, -1);
    const glm::vec3 back = Hex(c.body), deep = Hex(c.deep), belly = Hex(c.belly);
    const glm::vec3 bodyAt(0.0f, 0.045f, -0.004f), headAt(0.0f, 0.076f, 0.036f);
    Mesh torso = Ellipsoid(bodyAt, {0.026f, 0.025f, 0.044f}, 8, 6);
    SmoothNormals(torso);
    Paint(torso, [&](const glm::vec3& p, const glm::vec3& n) {
        const float under = Smooth(0.2f, -0.5f, n.y) * Smooth(-0.03f, 0.02f, p.z);
        return Opaque(Mix(back, belly, under));
    });
    Mesh head = Ellipsoid(headAt, glm::vec3(0.02f), 8, 5);
    SmoothNormals(head);
    Paint(head, [&](const glm::vec3& p, const glm::vec3& n) {
        // Dark eyes on the sides, a paler throat.
        const bool eye = std::abs(n.x) > 0.7f && n.z > 0.1f && std::abs(n.y) < 0.45f;
        if (eye) return Opaque(glm::vec3(0.08f, 0.06f, 0.05f));
        return Opaque(Mix(back, belly, Smooth(0.0f, -0.6f, n.y) * Smooth(headAt.z, headAt.z + 0.015f, p.z)));
    });
    Mesh beak = Lathe({{0.006f, 0.0f}, {0.0f, 0.016f}}, 4);
    TransformMesh(beak, Translate(headAt + glm::vec3(0.0f, -0.003f, 0.016f)) * Rotate({90.0f, 0.0f, 0.0f}));
    SmoothNormals(beak);
    PaintSolid(beak, Hex(0xE8A23A));
    // A tail of two flat feathers, and thin legs under the middle.
    Mesh tail = FlatWing({{0.0f, 0.0f}, {0.012f, -0.045f}, {0.0f, -0.05f}, {-0.012f, -0.045f}, {0.0f, 0.0f}},
                         deep, deep, [&](size_t) { return deep * 0.85f; });
    TransformMesh(tail, Translate({0.0f, 0.05f, -0.036f}) * Rotate({-12.0f, 0.0f, 0.0f}));
    Mesh legs;
    for (float side : {-1.0f, 1.0f}) {
        legs.Append(Tube(
            3, 1, [side](float t) { return glm::vec3(side * 0.008f, 0.024f * (1.0f - t), 0.004f * t); },
            [](float) { return 0.0014f; }, {1.0f, 0.0f, 0.0f}));
    }
    SmoothNormals(legs);
    PaintSolid(legs, glm::vec3(0.35f, 0.28f, 0.22f));
    Mesh all = torso;
    all.Append(head);
    all.Append(beak);
    all.Append(tail);
    all.Append(legs);
    asset.nodes[size_t(root)].primitives.push_back({std::move(all), material});

    // Broad at the shoulder, pointed at the tip; the flight feathers darker.
    const std::vector<glm::vec2> rim = {
        {0.0f, 0.018f},   {0.03f, 0.016f},   {0.062f, 0.008f}, {0.085f, -0.006f},
        {0.07f, -0.018f}, {0.045f, -0.026f}, {0.02f, -0.03f},  {0.0f, -0.022f},
    };
    Mesh wing =
        FlatWing(rim, back, Mix(back, deep, 0.35f), [&](size_t i) { return i >= 2 && i <= 5 ? deep : back; });
    for (float side : {1.0f, -1.0f}) {
        const int node = asset.AddNode(side > 0 ? "Wing_L" : "Wing_R", root, {side * 0.018f, 0.058f, 0.01f});
        asset.nodes[size_t(node)].primitives.push_back({side > 0 ? wing : MirroredX(wing), material});
    }
    return asset;
}

}  // namespace

std::vector<std::pair<std::string, Asset>> BuildFlightObjects() {
    // The colours of the items' icons.
    const ButterflyColours butterflies[] = {
        {"ButterflyDarkBlue", "flight_butterfly_dark_blue.glb", 0x34509E, 0x1E2E66, 0x9CC8F5},
        {"ButterflyRed", "flight_butterfly_red.glb", 0xE8505A, 0xA52C38, 0xFFE0A0},
        {"ButterflyWhite", "flight_butterfly_white.glb", 0xF6F3EC, 0xB8AFA0, 0xE2D7C4},
        {"ButterflyBrown", "flight_butterfly_brown.glb", 0xA8703F, 0x6E4424, 0xF2C88C},
        {"ButterflyBlack", "flight_butterfly_black.glb", 0x35302E, 0x161212, 0xE8D070},
        {"ButterflyBlue", "flight_butterfly_blue.glb", 0x6EBDF0, 0x3A86C0, 0xFFFFFF},
    };
    const BirdColours birds[] = {
        {"BirdRed", "flight_bird_red.glb", 0xE0524E, 0xA0302E, 0xF8C0A8},
        {"BirdBlue", "flight_bird_blue.glb", 0x5A9EE0, 0x2E66A6, 0xD8ECF8},
        {"BirdYellow", "flight_bird_yellow.glb", 0xF8D04C, 0xC99A22, 0xFFF2C0},
        {"BirdBrown", "flight_bird_brown.glb", 0xA87A52, 0x6E4C30, 0xEAD2B4},
    };
    std::vector<std::pair<std::string, Asset>> files;
    for (const auto& c : butterflies) files.emplace_back(c.file, Butterfly(c));
    for (const auto& c : birds) files.emplace_back(c.file, Bird(c));
    return files;
}

}  // namespace quill::model_gen
