// Geometry and materials of the props, in metres at the rabbit's scale.
#include "model_gen/props.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "model_gen/pattern_textures.h"
#include "model_gen/rabbit_rig.h"
#include "model_gen/shape_math.h"

namespace quill::model_gen {

namespace {

// Models the props in code: wearables, carrots in three stages of being eaten, field items, a
// golden mushroom, a dust heap and a heart. Each builder adds materials to a new Asset, forms
// meshes from lofts, turned profiles, ellipsoids or swept surfaces, and hangs them on a root node.
// Order matters within a shape: normals are smoothed after the deformations they should reflect,
// and painting reads positions, so moving a shape before or after Paint changes what its colour
// thresholds mean. Irregularity comes from seeded noise, so it repeats from run to run.
constexpr float kPi = std::numbers::pi_v<float>;

// The -1 means no texture, and the last value leaves the material single-sided.
Material Solid(std::string name, const glm::vec3& color, float roughness = 0.7f, float metallic = 0.0f) {
    return Material{std::move(name), glm::vec4(color, 1.0f), metallic, roughness, -1, false};
}

// The picture is stored in `asset` and the material keeps its index, so the material is only
// meaningful in that same asset. The base colour is white to show the texture untinted.
Material Textured(Asset& asset, std::string name, Image image, float roughness = 0.7f,
                  float metallic = 0.0f) {
    const int index = asset.AddImage(std::move(image));
    return Material{std::move(name), glm::vec4(1.0f), metallic, roughness, index, false};
}

int AddRoot(Asset& asset, const std::string& name) {
    return asset.AddNode(name, -1);
}

// Takes the mesh over; callers move theirs in and must not use it afterwards.
void AddPrimitive(Asset& asset, int node, Mesh mesh, int material) {
    asset.nodes[size_t(node)].primitives.push_back({std::move(mesh), material});
}

// A leaf blade along +y from the origin: flat, pointed, with a soft midrib fold, bent by `bend` radians.
// `around` and `along` set the leaf's segments: fewer for the small items the field holds a dozen of.
Mesh Leaf(float length, float width, float bend, const glm::vec3& color, int around = 8, int along = 10) {
    Mesh m = Loft(around, along, [&](float t) {
        const float w = width * std::pow(std::max(0.0f, std::sin(kPi * std::pow(t, 0.8f))), 0.9f);
        return Section{glm::vec3(0.0f, length * t, 0.0f), w, std::max(w * 0.18f, 0.0f)};
    });
    Deform(m, [&](const glm::vec3& p) {
        const float across = width > 0.0f ? p.x / width : 0.0f;
        return glm::vec3(p.x, p.y, p.z + 0.25f * width * across * across);
    });
    Bend(m, length, bend);
    SmoothNormals(m);
    Paint(m, [&](const glm::vec3& p, const glm::vec3&) {
        return Opaque(Mix(color * 0.8f, color * 1.1f, p.y / length));
    });
    return m;
}

// Feathery carrot greens: stalks fanning out from the crown, each with a few leaflets.
Mesh CarrotGreens(float height, int stalks, int seed, bool small = false) {
    const int around = small ? 6 : 8, along = small ? 5 : 10;
    const glm::vec3 green(0.33f, 0.66f, 0.27f);
    Mesh all;
    for (int i = 0; i < stalks; ++i) {
        const float yaw = 360.0f * float(i) / float(stalks) + 25.0f * ValueNoise(float(i), 0.5f, 0.0f, seed);
        const float lean = 18.0f + 16.0f * ValueNoise(float(i), 2.5f, 1.0f, seed);
        const float length = height * (0.75f + 0.3f * ValueNoise(float(i), 4.5f, 2.0f, seed));
        Mesh stalk = Loft(small ? 4 : 6, small ? 5 : 8, [&](float t) {
            const float w = 0.0016f * (1.0f - 0.6f * t) * RoundEnds(t * 0.5f + 0.5f, 0.2f);
            return Section{glm::vec3(0.0f, length * t, 0.0f), w, w};
        });
        Bend(stalk, length, -0.5f);
        SmoothNormals(stalk);
        PaintSolid(stalk, green * 0.85f);
        for (int k = 0; k < 3; ++k) {
            const float at = length * (0.45f + 0.22f * float(k));
            Mesh leaflet = Leaf(length * 0.32f, 0.0055f, -0.4f, green, around, along);
            const float side = (k % 2 == 0) ? 1.0f : -1.0f;
            TransformMesh(leaflet, Translate({0.0f, at, 0.0f}) * Rotate({-35.0f, 0.0f, 40.0f * side}));
            stalk.Append(leaflet);
        }
        TransformMesh(stalk, Rotate({0.0f, yaw, 0.0f}) * Rotate({lean, 0.0f, 0.0f}));
        all.Append(stalk);
    }
    return all;
}

// The orange root of a carrot along +y, tip at y = 0 and crown at y = length, from `from` (0..1 of the
// length) to the crown; a cut end gets a pale, bite-marked face.
Mesh CarrotRoot(float length, float radius, float from) {
    const int rings = 22;
    std::vector<glm::vec2> profile;
    const bool cut = from > 0.0f;
    // A first point on the axis closes the cut end with a flat face; the next point is already at
    // the full radius of the cut.
    if (cut) profile.emplace_back(0.0f, length * from);
    for (int i = 0; i <= rings; ++i) {
        const float s = from + (1.0f - from) * float(i) / float(rings);
        // The root swells quickly from the tip: halfway up it has about 0.59 of the full radius.
        float r = radius * std::pow(std::max(s, 0.0f), 0.75f);
        // The tenth power narrows the sine's peaks to thin grooves of at most 5 percent, about 11
        // over the whole length.
        r *= 1.0f - 0.05f * std::pow(std::max(0.0f, std::sin(s * 70.0f)), 10.0f);  // growth rings
        // Rounds the shoulder over the last tenth: the factor is 1 at s = 0.9, about 0.89 at 0.95,
        // and heads for 0.45 at the crown.
        if (s > 0.9f) r *= std::sqrt(std::max(0.0f, 1.0f - std::pow((s - 0.9f) / 0.1f, 2.0f)) * 0.8f + 0.2f);
        // Bringing the last ring to the axis closes the crown; without it the root would be an
        // open tube.
        if (i == rings) r = 0.0f;
        if (!cut && i == 0) r = 0.0f;
        profile.emplace_back(r, length * s);
    }
    Mesh m = Lathe(profile, 16);
    if (cut) {
        // Nibbled edge: the cut face waves along the axis.
        Deform(m, [&](const glm::vec3& p) {
            // The edges are given high to low, so the weight is 1 at the cut and fades to 0 within
            // 6 mm; the rest of the root keeps its shape. Five waves of 3.5 mm run round the edge,
            // and the point on the axis, at angle 0, stays put.
            const float near = Smooth(length * from + 0.006f, length * from, p.y);
            const float angle = std::atan2(p.z, p.x);
            return glm::vec3(p.x, p.y + near * 0.0035f * std::sin(5.0f * angle), p.z);
        });
    }
    SmoothNormals(m);
    Paint(m, [&](const glm::vec3& p, const glm::vec3& n) {
        const float s = p.y / length;
        glm::vec3 c = Mix(glm::vec3(0.93f, 0.45f, 0.1f), glm::vec3(1.0f, 0.58f, 0.16f), s);
        if (s > 0.985f) c = Mix(c, glm::vec3(0.55f, 0.6f, 0.2f), 0.6f);
        // Needs both a downward normal and a place within 8 mm of the cut, so the skin beside the
        // bite stays orange.
        if (cut)
            c = Mix(c, glm::vec3(1.0f, 0.78f, 0.45f),
                    Smooth(-0.6f, -0.9f, n.y) * Smooth(length * from + 0.008f, length * from, p.y));
        return Opaque(c);
    });
    return m;
}

Mesh SoilMound(float radius, int seed) {
    Mesh m = Superellipsoid(glm::vec3(0.0f), {radius, radius * 0.35f, radius}, 0.8f, 1.0f, 18, 10);
    Deform(m, [&](const glm::vec3& p) {
        const float n = ValueNoise(p.x * 90.0f, p.y * 90.0f, p.z * 90.0f, seed);
        // Noise in 0 to 1 scales each point by 0.92 to 1.08 from the centre.
        glm::vec3 q = p * (0.92f + 0.16f * n);
        // Flattens the underside 2 mm below the ground, so the mound's edge sinks in and does not
        // hover.
        q.y = std::max(q.y, -0.002f);
        return q;
    });
    SmoothNormals(m);
    Paint(m, [&](const glm::vec3& p, const glm::vec3&) {
        // Finer noise with another seed, so the colour patches do not simply follow the bumps.
        const float n = ValueNoise(p.x * 200.0f, p.y * 200.0f, p.z * 200.0f, seed + 1);
        return Opaque(Mix(glm::vec3(0.36f, 0.25f, 0.16f), glm::vec3(0.5f, 0.37f, 0.24f), n));
    });
    return m;
}

}  // namespace

Asset BuildBowTie() {
    Asset asset;
    // The mesh starts out red. The other materials are added without a primitive using them, to be
    // selected by index, as the previews do; their order therefore matters to callers.
    const int red = asset.AddMaterial(Solid("bowTieRed", {0.86f, 0.16f, 0.2f}, 0.6f));
    asset.AddMaterial(Solid("bowTieBlue", {0.2f, 0.38f, 0.86f}, 0.6f));
    asset.AddMaterial(Solid("bowTieBlack", {0.08f, 0.08f, 0.1f}, 0.5f));
    const glm::vec3 white(0.99f, 0.98f, 0.96f);
    asset.AddMaterial(
        Textured(asset, "bowTiePinkDot", DotPattern("pinkDot", {0.96f, 0.52f, 0.68f}, white, 128, 6)));
    asset.AddMaterial(
        Textured(asset, "bowTieYellowDot", DotPattern("yellowDot", {0.98f, 0.82f, 0.26f}, white, 128, 6)));
    asset.AddMaterial(
        Textured(asset, "bowTiePurpleDot", DotPattern("purpleDot", {0.58f, 0.38f, 0.84f}, white, 128, 6)));
    asset.AddMaterial(Textured(asset, "bowTieCamouflage", Camouflage("camouflage", 128)));
    asset.AddMaterial(Textured(asset, "bowTieRainbow", RainbowStripes("rainbow", 64)));
    asset.AddMaterial(Textured(asset, "bowTieGold", GoldSheen("gold", 128), 0.3f, 1.0f));

    // Two pleated wings flaring out from a round knot.
    constexpr float kWing = 0.03f;
    // The wing is built along +y from the knot at t = 0 to the tip. Its height measure grows from
    // 0.0062 to 0.0167 by t = 0.8 and then holds, apart from the rounding at the ends.
    Mesh wing = Loft(16, 12, [&](float t) {
        const float h = (0.0062f + 0.0105f * Smooth(0.0f, 0.8f, t)) * RoundEnds(t, 0.18f);
        const float d = (0.0042f + 0.0014f * t) * RoundEnds(t, 0.25f);
        return Section{glm::vec3(0.0f, kWing * t, 0.0f), h, d};
    });
    Deform(wing, [&](const glm::vec3& p) {
        // Pleats: the cloth gathers toward the knot in soft ridges.
        const float t = p.y / kWing;
        // Ridges up to 0.9 mm deep repeat about every 10 mm and fade out toward the tip; the t * t
        // term then curves the tip 2 mm along +z.
        const float pleat = 0.0009f * std::sin(p.x * 600.0f) * (1.0f - t);
        return glm::vec3(p.x, p.y, p.z + pleat + 0.002f * t * t);
    });
    SmoothNormals(wing);
    PaintSolid(wing, glm::vec3(1.0f));
    TransformMesh(wing, Rotate({0.0f, -12.0f, -90.0f}));  // along +x, tips swept slightly back
    Mesh tie = wing;
    // Mirroring works only after the wing has been turned to +x; before that both copies would lie
    // over each other.
    tie.Append(MirroredX(wing));
    Mesh knot = Ellipsoid({0.0f, 0.0f, 0.0012f}, {0.0068f, 0.0088f, 0.006f}, 14, 10);
    // Slightly darker than the wings, so the knot stands out though it shares their material.
    PaintSolid(knot, glm::vec3(0.92f));
    tie.Append(knot);
    AddPrimitive(asset, AddRoot(asset, "BowTie"), std::move(tie), red);
    return asset;
}

Asset BuildRing() {
    Asset asset;
    const int pink = asset.AddMaterial(Solid("ringPink", {0.97f, 0.55f, 0.72f}, 0.3f, 0.3f));
    asset.AddMaterial(Solid("ringYellow", {0.99f, 0.83f, 0.25f}, 0.3f, 0.3f));
    asset.AddMaterial(Solid("ringBlue", {0.3f, 0.55f, 0.95f}, 0.3f, 0.3f));
    asset.AddMaterial(Solid("ringPurple", {0.62f, 0.4f, 0.88f}, 0.3f, 0.3f));
    asset.AddMaterial(Solid("ringGreen", {0.35f, 0.78f, 0.42f}, 0.3f, 0.3f));
    asset.AddMaterial(Textured(asset, "ringRainbow", RainbowStripes("rainbow", 64), 0.3f, 0.3f));

    constexpr float kRadius = 0.0165f, kTube = 0.0026f;
    Mesh band = Torus(kRadius, kTube, 40, 10);
    // Texture v runs once around the band, so patterns follow the ring.
    for (auto& uv : band.uvs) uv = glm::vec2(uv.y, uv.x);
    // Centred just outside the band's outer edge, so the bead sits into the tube and still stands
    // proud of it.
    Mesh bead = Ellipsoid({0.0f, 0.0f, kRadius + kTube * 0.9f}, glm::vec3(0.0042f), 12, 8);
    // RainbowStripes changes colour across v, so a constant v gives the whole bead a single band's
    // colour.
    for (auto& uv : bead.uvs) uv = glm::vec2(uv.y, 0.0f);
    band.Append(bead);
    PaintSolid(band, glm::vec3(1.0f));
    AddPrimitive(asset, AddRoot(asset, "Ring"), std::move(band), pink);
    return asset;
}

Asset BuildCarrots() {
    Asset asset;
    const int body = asset.AddMaterial(Solid("Carrot", glm::vec3(1.0f), 0.6f));
    const int leaf = asset.AddMaterial(Solid("CarrotLeaf", glm::vec3(1.0f), 0.8f));
    // Short and plump, lying on the ground with its tip toward +z (the end the rabbit bites) and its leafy
    // crown toward -z. The origin is under the middle of the root, so the game places the carrot by its
    // centre and sizes it to the rabbit about that point. Every volume keeps the crown where it is, so the
    // carrot gets shorter from its tip as it is eaten.
    constexpr float kLength = 0.085f, kRadius = 0.019f;
    // The root is built along +y with its tip at the origin: turned so +y runs along -z, the tip lands at
    // z = +kLength / 2.
    const glm::mat4 lay = Translate({0.0f, kRadius, kLength * 0.5f}) *
                          glm::rotate(glm::mat4(1.0f), -0.5f * kPi, glm::vec3(1.0f, 0.0f, 0.0f));
    // The greens fan out of the crown backward and 35 degrees up, so no stalk reaches into the ground.
    const glm::mat4 greensAt =
        Translate({0.0f, kRadius, -kLength * 0.47f}) *
        glm::rotate(glm::mat4(1.0f), glm::radians(-55.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    // `from` is the share of the root already gone, counted from the tip: 0.4 leaves 51 mm of the
    // 85, and 0.75 leaves about 21 mm.
    struct Volume {
        const char* name;
        float from;
    };
    for (const Volume& v :
         {Volume{"Carrot_Big", 0.0f}, Volume{"Carrot_Middle", 0.4f}, Volume{"Carrot_Small", 0.75f}}) {
        Mesh root = CarrotRoot(kLength, kRadius, v.from);
        TransformMesh(root, lay);
        // The thickest ring is a little under kRadius: the root rests on it, not above the ground.
        float lowest = kRadius;
        for (const glm::vec3& p : root.positions) lowest = std::min(lowest, p.y);
        // Each stage is lowered by its own gap to the ground. The greens get the same shift below,
        // or they would come away from the crown.
        const glm::mat4 settle = Translate({0.0f, -lowest, 0.0f});
        TransformMesh(root, settle);
        // Equal height, stalk count and seed give every stage the same greens, so the leaves do
        // not jump when one stage replaces another.
        Mesh greens = CarrotGreens(0.045f, 5, 3);
        TransformMesh(greens, settle * greensAt);
        // Stalk and leaf points that still dip too low are pressed to 1 mm above the ground.
        Deform(greens, [](const glm::vec3& p) { return glm::vec3(p.x, std::max(p.y, 0.001f), p.z); });
        const int node = AddRoot(asset, v.name);
        AddPrimitive(asset, node, std::move(root), body);
        AddPrimitive(asset, node, std::move(greens), leaf);
    }
    return asset;
}

std::vector<std::pair<std::string, Asset>> BuildFieldItems() {
    std::vector<std::pair<std::string, Asset>> items;
    // Twelve of these stand in the field at once: each is one primitive of one vertex-coloured material, so
    // it costs the renderer one draw, not one per part.
    auto start = [](const char* node, int& material, Asset& asset) {
        material = asset.AddMaterial(Solid("FieldItem", glm::vec3(1.0f), 0.8f));
        return AddRoot(asset, node);
    };
    {
        // Carrot tops: the orange shoulder of a carrot in a little mound, greens fanning up.
        Asset asset;
        int material = 0;
        const int node = start("FieldItem_Carrot", material, asset);
        Mesh all = SoilMound(0.034f, 11);
        Mesh root = CarrotRoot(0.11f, 0.017f, 0.0f);
        TransformMesh(root, Translate({0.0f, -0.088f, 0.0f}));
        all.Append(KeepTriangles(
            root, [](const glm::vec3& a, const glm::vec3&, const glm::vec3&) { return a.y > -0.012f; }));
        Mesh greens = CarrotGreens(0.085f, 6, 12, true);
        TransformMesh(greens, Translate({0.0f, 0.012f, 0.0f}));
        all.Append(greens);
        AddPrimitive(asset, node, std::move(all), material);
        items.emplace_back("field_item_carrot.glb", std::move(asset));
    }
    auto bulb = [&](const char* file, const char* name, const glm::vec3& top, const glm::vec3& bottom,
                    float radius, int seed) {
        Asset asset;
        int material = 0;
        const int node = start(name, material, asset);
        Mesh all = SoilMound(0.036f, seed);
        // A round root drawn out to a point underneath.
        std::vector<glm::vec2> profile;
        for (int i = 0; i <= 16; ++i) {
            const float a = kPi * float(i) / 16.0f;
            const float r = (i == 0 || i == 16) ? 0.0f : radius * std::sin(a);
            const float y = -radius * std::cos(a) * (a < 0.5f * kPi ? 1.5f : 1.0f);
            profile.emplace_back(r, y);
        }
        Mesh body = Lathe(profile, 18);
        Paint(body, [&](const glm::vec3& p, const glm::vec3&) {
            return Opaque(Mix(bottom, top, Smooth(-radius * 0.3f, radius * 0.7f, p.y)));
        });
        TransformMesh(body, Translate({0.0f, radius * 0.45f, 0.0f}));
        all.Append(body);
        Mesh greens;
        for (int i = 0; i < 5; ++i) {
            Mesh leaf = Leaf(0.06f + 0.015f * ValueNoise(float(i), 1.0f, 0.0f, seed), 0.011f, -0.7f,
                             glm::vec3(0.3f, 0.62f, 0.26f), 6, 6);
            TransformMesh(
                leaf,
                Translate({0.0f, radius * 1.3f, 0.0f}) *
                    Rotate({0.0f, 72.0f * float(i) + 10.0f * ValueNoise(float(i), 3.0f, 0.0f, seed), 0.0f}) *
                    Rotate({22.0f, 0.0f, 0.0f}));
            greens.Append(leaf);
        }
        all.Append(greens);
        AddPrimitive(asset, node, std::move(all), material);
        items.emplace_back(file, std::move(asset));
    };
    bulb("field_item_radish.glb", "FieldItem_Radish", {0.88f, 0.18f, 0.3f}, {0.98f, 0.93f, 0.92f}, 0.02f, 21);
    bulb("field_item_turnip.glb", "FieldItem_Turnip", {0.62f, 0.3f, 0.62f}, {0.98f, 0.97f, 0.93f}, 0.024f,
         31);
    {
        // A small brown mushroom.
        Asset asset;
        int material = 0;
        const int node = start("FieldItem_Mushroom", material, asset);
        Mesh stem = Lathe({{0.0f, 0.0f},
                           {0.011f, 0.0f},
                           {0.0105f, 0.01f},
                           {0.009f, 0.03f},
                           {0.0085f, 0.04f},
                           {0.0f, 0.041f}},
                          14);
        PaintSolid(stem, {0.95f, 0.9f, 0.8f});
        std::vector<glm::vec2> cap;
        for (int i = 0; i <= 12; ++i) {
            const float a = 0.5f * kPi * float(i) / 12.0f;
            cap.emplace_back(0.03f * std::cos(a), 0.036f + 0.024f * std::sin(a));
        }
        cap.front() = {0.0f, 0.04f};
        cap.insert(cap.begin() + 1, glm::vec2(0.026f, 0.035f));
        cap.back().x = 0.0f;
        Mesh top = Lathe(cap, 20);
        Paint(top, [](const glm::vec3& p, const glm::vec3& n) {
            return Opaque(
                n.y < -0.3f ? glm::vec3(0.85f, 0.75f, 0.62f)
                            : Mix(glm::vec3(0.55f, 0.34f, 0.2f), glm::vec3(0.7f, 0.47f, 0.3f), p.y / 0.06f));
        });
        stem.Append(top);
        AddPrimitive(asset, node, std::move(stem), material);
        items.emplace_back("field_item_mushroom.glb", std::move(asset));
    }
    return items;
}

Asset BuildGoldenMushroom() {
    Asset asset;
    const int gold = asset.AddMaterial(Material{"GoldenMushroom", glm::vec4(1.0f), 1.0f, 0.3f, -1, false});
    const int node = AddRoot(asset, "GoldenMushroom");
    Mesh stem = Lathe({{0.0f, 0.0f},
                       {0.014f, 0.0f},
                       {0.0135f, 0.012f},
                       {0.011f, 0.034f},
                       {0.0105f, 0.046f},
                       {0.0f, 0.047f}},
                      16);
    PaintSolid(stem, {1.0f, 0.9f, 0.6f});
    // The two underside points come first here, and the dome's arc follows with its rim point
    // kept.
    std::vector<glm::vec2> cap{{0.0f, 0.046f}, {0.03f, 0.041f}};
    for (int i = 0; i <= 14; ++i) {
        const float a = 0.5f * kPi * float(i) / 14.0f;
        cap.emplace_back(0.038f * std::cos(a), 0.042f + 0.03f * std::sin(a));
    }
    cap.back().x = 0.0f;
    Mesh top = Lathe(cap, 24);
    // Gold cap with paler round spots, darker gills underneath.
    const glm::vec3 spots[] = {{0.0f, 0.072f, 0.0f},       {0.024f, 0.062f, 0.012f},
                               {-0.02f, 0.064f, 0.018f},   {0.004f, 0.06f, -0.027f},
                               {-0.027f, 0.058f, -0.012f}, {0.03f, 0.053f, -0.016f}};
    Paint(top, [&](const glm::vec3& p, const glm::vec3& n) {
        if (n.y < -0.3f) return Opaque({0.78f, 0.56f, 0.18f});
        float spot = 0.0f;
        // Full strength within 6.5 mm of a centre and gone at 9.5 mm. Taking the maximum keeps
        // overlapping spots from adding up beyond 1.
        for (const auto& s : spots) spot = std::max(spot, Smooth(0.0095f, 0.0065f, glm::distance(p, s)));
        // Metal without a highlight in soft light: bands of deep and bright gold fake the sheen.
        const float band = 0.5f + 0.5f * std::sin(n.y * 7.0f + n.x * 2.0f);
        const glm::vec3 body = Mix(glm::vec3(0.78f, 0.5f, 0.08f), glm::vec3(1.0f, 0.86f, 0.36f), band);
        return Opaque(Mix(body, glm::vec3(1.0f, 0.98f, 0.82f), spot));
    });
    // Stem and cap become one primitive, which works because both use the gold material and carry
    // their own vertex colours.
    stem.Append(top);
    AddPrimitive(asset, node, std::move(stem), gold);
    return asset;
}

Asset BuildDustHeap() {
    Asset asset;
    const int dust = asset.AddMaterial(Solid("Dust", glm::vec3(1.0f), 1.0f));
    const int node = AddRoot(asset, "DustHeap");
    auto lump = [&](const glm::vec3& center, const glm::vec3& radii, int seed, float lightness) {
        Mesh m = Superellipsoid(glm::vec3(0.0f), radii, 0.85f, 1.0f, 20, 12);
        // Soft, billowing lumps rather than rock: low-frequency swell with a little fine fluff on top.
        Deform(m, [&](const glm::vec3& p) {
            const glm::vec3 q = p * 28.0f;
            // The weights add up to 1, so n stays in 0 to 1 and the scale in 0.9 to 1.06.
            const float n = ValueNoise(q.x, q.y, q.z, seed) * 0.75f +
                            ValueNoise(q.x * 3.1f, q.y * 3.1f, q.z * 3.1f, seed + 1) * 0.25f;
            return p * (0.9f + 0.16f * n);
        });
        TransformMesh(m, Translate(center));
        // Pressing points up to the floor must follow the move, since before it y = 0 is the
        // lump's own middle. Normals are smoothed after both, so they include the flat underside.
        Deform(m, [](const glm::vec3& p) { return glm::vec3(p.x, std::max(p.y, 0.0f), p.z); });
        SmoothNormals(m);
        Paint(m, [&](const glm::vec3& p, const glm::vec3&) {
            const glm::vec3 q = p * 150.0f;
            const float n = ValueNoise(q.x, q.y, q.z, seed + 2);
            return Opaque(
                Mix(glm::vec3(0.58f, 0.54f, 0.5f), glm::vec3(0.82f, 0.79f, 0.74f), n * 0.6f + lightness));
        });
        return m;
    };
    // A pile of overlapping soft puffs, like a drift of fluff swept together, the top ones paler.
    Mesh heap = lump({0.0f, 0.0f, 0.0f}, {0.06f, 0.04f, 0.05f}, 1, 0.05f);
    for (int i = 0; i < 8; ++i) {
        // Eight puffs 45 degrees apart, each shifted by up to 18 degrees. Separate seeds keep the
        // shifts in angle, reach and size unrelated.
        const float angle = 2.0f * kPi * (float(i) / 8.0f + 0.05f * ValueNoise(float(i), 0.5f, 0.5f, 41));
        const float reach = 0.045f + 0.02f * ValueNoise(float(i), 1.5f, 0.5f, 43);
        const float radius = 0.026f + 0.014f * ValueNoise(float(i), 2.5f, 0.5f, 47);
        heap.Append(lump({std::cos(angle) * reach, 0.0f, std::sin(angle) * reach * 0.8f},
                         {radius, radius * 0.75f, radius}, 51 + i, 0.0f));
    }
    heap.Append(lump({0.012f, 0.03f, -0.006f}, {0.026f, 0.02f, 0.024f}, 71, 0.25f));
    heap.Append(lump({-0.018f, 0.026f, 0.014f}, {0.02f, 0.016f, 0.02f}, 73, 0.25f));
    AddPrimitive(asset, node, std::move(heap), dust);
    return asset;
}

Asset BuildHeart() {
    Asset asset;
    const int heart = asset.AddMaterial(Solid("Heart", glm::vec3(1.0f), 0.4f));
    const int node = AddRoot(asset, "Heart");
    constexpr float kScale = 0.06f / 32.0f;  // the curve is 32 units wide
    constexpr float kThickness = 6.5f;
    Mesh m = SweepSurface(40, 16, [&](float u, float v) {
        const float t = 2.0f * kPi * u;
        // A heart-shaped curve from -16 to 16 across, traced once as u goes from 0 to 1; kScale
        // makes that 6 cm.
        const glm::vec2 outline(
            16.0f * std::pow(std::sin(t), 3.0f),
            13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t));
        // Recovers the row number from v, so the first and last rows can be recognised exactly and
        // collapse to a single point. The 16 has to match the row count passed to SweepSurface.
        const int j = int(std::lround(v * 16.0f));
        const float phi = kPi * float(j) / 16.0f;
        const float ring = (j == 0 || j == 16) ? 0.0f : std::sin(phi);
        const float depth = j == 0 ? -1.0f : (j == 16 ? 1.0f : -std::cos(phi));
        const glm::vec2 centre(0.0f, 0.0f);
        // Each row is the outline shrunk toward the centre: full size in the middle row at depth
        // 0, a point at the front and back, 12 mm from the middle.
        const glm::vec2 p = centre + (outline - centre) * ring;
        // The curve's lowest point is at -17 units; lifting it by 2 puts the heart more evenly
        // around the origin.
        return glm::vec3(p.x, p.y + 2.0f, depth * kThickness) * kScale;
    });
    Paint(m, [](const glm::vec3& p, const glm::vec3& n) {
        const glm::vec3 c =
            Mix(glm::vec3(0.86f, 0.2f, 0.38f), glm::vec3(1.0f, 0.42f, 0.58f), Smooth(-0.03f, 0.03f, p.y));
        return Opaque(Mix(c, glm::vec3(1.0f, 0.85f, 0.9f),
                          Smooth(0.75f, 0.95f, n.z) * Smooth(0.0f, 0.02f, p.y) * 0.5f));
    });
    AddPrimitive(asset, node, std::move(m), heart);
    return asset;
}

}  // namespace quill::model_gen
