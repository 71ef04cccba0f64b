// Building the garden's scenery from the layout.
#include "scenes/garden_scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "assembly/landing_spots.h"
#include "platform/log/log.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_walkable.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "progression/build_navmesh.h"

namespace quill {
namespace {

using platform::Color;
using platform::Material;
using platform::Mesh;
using platform::MeshRenderer;
using platform::Object;
using platform::SceneManager;
namespace shapes = platform::shapes;

glm::vec4 V4(Color c) {
    return {c.r, c.g, c.b, c.a};
}
glm::vec4 Mix(Color a, Color b, float t) {
    return V4(platform::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)));
}

// Cheap smooth value noise, enough to break up flat colours and round shapes.
float Hash(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}
float Noise(float x, float y, uint32_t seed) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed), c = Hash(xi, yi + 1, seed),
          d = Hash(xi + 1, yi + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

std::shared_ptr<Material> VertexColored(const std::string& name) {
    auto m = Material::Colored(Color::White(), name);
    return m;
}

// For meshes made only of closed shapes (spheres, lumps): their far sides are left out.
std::shared_ptr<Material> ClosedVertexColored(const std::string& name) {
    auto m = VertexColored(name);
    m->cullBackFaces = true;
    return m;
}

Object* MeshObject(SceneManager& scenes, const std::string& name, Object* parent, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material) {
    Object* o = scenes.CreateObject(name, parent);
    o->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

float FlatRadius(const GardenLayout& l) {
    return l.flatRadius > 0.0f ? l.flatRadius : std::min(3.6f, l.groundRadius * 0.45f);
}

// Where the default camera stands on the ground: grass near it is kept short and sparse, so the lower part
// of the screen shows a lawn, not blades the size of the rabbit.
glm::vec2 CameraFoot(const GardenLayout& l) {
    return {l.cameraPosition.x, l.cameraPosition.z};
}

// The ground's height `r` metres from the middle at angle `a` (radians, from +x toward +z): flat where the
// rabbit lives, rising into soft hills toward the edge.
float GroundHeight(const GardenLayout& l, float r, float a) {
    const float flatRadius = FlatRadius(l);
    if (r <= flatRadius) return 0.0f;
    float t = (r - flatRadius) / (l.groundRadius - flatRadius);
    return t * t * 1.6f * (0.7f + 0.6f * Noise(a * 3.0f, 0.5f, l.seed));
}

// The ground's height under the garden point `p` (x, z).
float GroundHeightAt(const GardenLayout& l, glm::vec2 p) {
    const float r = glm::length(p);
    return GroundHeight(l, r, r > 0.0f ? std::atan2(p.y, p.x) + (p.y < 0 ? glm::two_pi<float>() : 0) : 0.0f);
}

std::shared_ptr<Mesh> GroundMesh(const GardenLayout& l) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Ground";
    const int rings = 48, segments = 96;
    const Color grassA = Color::Hex(0x86c46a), grassB = Color::Hex(0x6aae57), dry = Color::Hex(0xb5c46e);
    auto height = [&](float r, float a) { return GroundHeight(l, r, a); };
    for (int ri = 0; ri <= rings; ++ri) {
        float r = l.groundRadius * static_cast<float>(ri) / rings;
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * s / segments;
            glm::vec3 p(std::cos(a) * r, height(r, a), std::sin(a) * r);
            float n = Noise(p.x * 1.3f, p.z * 1.3f, l.seed) * 0.7f +
                      Noise(p.x * 5.0f, p.z * 5.0f, l.seed + 3) * 0.3f;
            glm::vec4 c = Mix(grassA, grassB, n);
            c = glm::mix(c, V4(dry),
                         std::max(0.0f, Noise(p.x * 0.6f, p.z * 0.6f, l.seed + 9) - 0.62f) * 1.6f);
            mesh->vertices.push_back({p, {0, 1, 0}, {p.x, p.z}, c});
        }
    }
    const uint32_t row = segments + 1;
    for (int ri = 0; ri < rings; ++ri) {
        for (int s = 0; s < segments; ++s) {
            uint32_t i = static_cast<uint32_t>(ri) * row + static_cast<uint32_t>(s);
            mesh->indices.insert(mesh->indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    }
    // Normals from the faces, so the hills catch the light.
    for (auto& v : mesh->vertices) v.normal = glm::vec3(0);
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        auto &a = mesh->vertices[mesh->indices[i]], &b = mesh->vertices[mesh->indices[i + 1]],
             &c = mesh->vertices[mesh->indices[i + 2]];
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (n.y < 0) n = -n;
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (auto& v : mesh->vertices)
        v.normal = glm::length(v.normal) > 0 ? glm::normalize(v.normal) : glm::vec3(0, 1, 0);
    return mesh;
}

// Metres from the default camera's foot beyond which grass tufts are drawn with fewer, wider blades.
constexpr float FarGrass = 2.8f, FarthestGrass = 3.8f;

// The height of the one blade every blade of grass is a copy of: about a blade's own, so its normals keep
// their slope when packed.
constexpr float BladeHeight = 0.03f;

std::shared_ptr<Mesh> GrassMesh(const GardenLayout& l, std::mt19937& rng) {
    auto mesh = shapes::Cone(0.005f, BladeHeight, 3);
    mesh->name = "Grass";
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const float radius = std::max(0.5f, FlatRadius(l) - 0.2f);
    const glm::vec2 foot = CameraFoot(l);
    for (int i = 0; i < l.grassTufts; ++i) {
        float r = radius * std::sqrt(u(rng)), a = glm::two_pi<float>() * u(rng);
        glm::vec3 at(std::cos(a) * r, 0, std::sin(a) * r);
        glm::vec4 tint = Mix(Color::Hex(0x5d9e48), Color::Hex(0x9bd47a), u(rng));
        const float fromCamera = glm::distance(glm::vec2(at.x, at.z), foot);
        // Far tufts are a few pixels tall: two wider blades cover what four or five thin ones would.
        const bool far = fromCamera > FarGrass, farthest = fromCamera > FarthestGrass;
        const int blades = farthest ? 1 : far ? 2 : 3 + static_cast<int>(u(rng) * 3);
        const float widen = farthest ? 1.8f : far ? 1.4f : 1.0f;
        // Within a metre of the camera tufts thin out and shorten; right under it there are none.
        const float near = std::clamp(fromCamera / 1.0f, 0.0f, 1.0f);
        if (u(rng) > near * near) continue;
        const float shorten = 0.35f + 0.65f * near;
        for (int b = 0; b < blades; ++b) {
            float h = (0.018f + u(rng) * 0.03f) * shorten;
            glm::mat4 m =
                glm::translate(glm::mat4(1), at + glm::vec3(u(rng) - 0.5f, 0, u(rng) - 0.5f) * 0.03f);
            m = glm::rotate(m, u(rng) * glm::two_pi<float>(), {0, 1, 0});
            m = glm::rotate(m, (u(rng) - 0.5f) * 0.7f, {1, 0, 0});
            m = glm::scale(m, {widen, h / BladeHeight, widen});
            mesh->instances.emplace_back(m, tint);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> FlowerMesh(const GardenLayout& l, std::mt19937& rng, std::vector<LandingSpot>& spots) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Flowers";
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const Color petals[] = {Color::Hex(0xffffff), Color::Hex(0xffe37a), Color::Hex(0xf7a8c8),
                            Color::Hex(0xc9b6f2)};
    auto stem = shapes::Cylinder(0.003f, 1.0f, 4);
    auto head = shapes::Sphere(1.0f, 5, 8);
    auto centre = shapes::Sphere(1.0f, 4, 6);
    const float radius = std::max(0.8f, FlatRadius(l) - 0.3f);
    for (int p = 0; p < l.flowerPatches; ++p) {
        float r = 0.6f + (radius - 0.6f) * std::sqrt(u(rng)), a = glm::two_pi<float>() * u(rng);
        glm::vec3 at(std::cos(a) * r, 0, std::sin(a) * r);
        Color petal = petals[static_cast<size_t>(u(rng) * 3.999f)];
        int count = 3 + static_cast<int>(u(rng) * 5);
        for (int i = 0; i < count; ++i) {
            glm::vec3 f = at + glm::vec3(u(rng) - 0.5f, 0, u(rng) - 0.5f) * 0.22f;
            float h = 0.04f + u(rng) * 0.05f;
            shapes::Append(*mesh, *stem,
                           glm::scale(glm::translate(glm::mat4(1), f + glm::vec3(0, h * 0.5f, 0)), {1, h, 1}),
                           V4(Color::Hex(0x4f8f3c)));
            glm::mat4 top = glm::translate(glm::mat4(1), f + glm::vec3(0, h, 0));
            shapes::Append(*mesh, *head, glm::scale(top, {0.014f, 0.006f, 0.014f}), V4(petal));
            spots.push_back({f + glm::vec3(0, h + 0.009f, 0), LandingSpot::Kind::Flower});
            shapes::Append(*mesh, *centre, glm::scale(glm::translate(top, {0, 0.004f, 0}), glm::vec3(0.005f)),
                           V4(Color::Hex(0xf2b632)));
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> SkyMesh(const GardenLayout& l) {
    auto mesh = shapes::Sphere(l.skyRadius, 24, 32);
    mesh->name = "Sky";
    for (auto& v : mesh->vertices) {
        float t = std::clamp(v.position.y / l.skyRadius, 0.0f, 1.0f);
        v.color = Mix(l.skyHorizon, l.skyZenith, std::pow(t, 0.55f));
    }
    return mesh;
}

// A lumpy rock: a squashed sphere pushed in and out by noise, mossy where it faces the sky.
std::shared_ptr<Mesh> RockMesh(const glm::vec3& size, uint32_t seed) {
    auto mesh = shapes::Ellipsoid(size * 0.5f, 10, 14);
    mesh->name = "Rock";
    for (auto& v : mesh->vertices) {
        glm::vec3 d = glm::normalize(v.position / (size * 0.5f));
        float n = Noise(d.x * 2.2f + 5, d.z * 2.2f + d.y * 1.7f, seed) - 0.5f;
        v.position *= 1.0f + n * 0.28f;
        v.position.y = std::max(v.position.y, -size.y * 0.15f);
        v.position.y += size.y * 0.35f;
        float moss = std::clamp((d.y - 0.55f) * 3.0f, 0.0f, 1.0f) * Noise(d.x * 4, d.z * 4, seed + 1);
        v.color = glm::mix(Mix(Color::Hex(0x9a978f), Color::Hex(0xb8b4aa), Noise(d.x * 6, d.y * 6, seed + 2)),
                           V4(Color::Hex(0x7aa35a)), moss);
    }
    return mesh;
}

void BuildRock(SceneManager& scenes, Object* o, const GardenProp& p, uint32_t seed,
               std::vector<LandingSpot>& spots) {
    auto mesh = RockMesh(p.size, seed);
    // A bird stands on the crown of the stone, a little inside its highest point.
    spots.push_back({p.position + glm::vec3(0, mesh->BoundsMax().y * 0.92f, 0), LandingSpot::Kind::Post});
    MeshObject(scenes, "Mesh", o, mesh, ClosedVertexColored("Rock"));
    auto* c = o->AddComponent<platform::BoxCollider>();
    c->center = {0, p.size.y * 0.5f, 0};
    c->size = p.size;
}

// Orders a mesh's triangles nearest first as seen from `eye` (in the mesh's space): drawn in that order, a
// crown of overlapping blobs hides its own inner and far sides before they are shaded.
void SortTrianglesFrom(Mesh& mesh, glm::vec3 eye) {
    std::vector<std::pair<float, size_t>> order;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 centre =
            (mesh.vertices[mesh.indices[t]].position + mesh.vertices[mesh.indices[t + 1]].position +
             mesh.vertices[mesh.indices[t + 2]].position) /
            3.0f;
        order.emplace_back(glm::distance(centre, eye), t);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<uint32_t> sorted;
    sorted.reserve(mesh.indices.size());
    for (const auto& [distance, t] : order)
        sorted.insert(sorted.end(), mesh.indices.begin() + t, mesh.indices.begin() + t + 3);
    mesh.indices = std::move(sorted);
    ++mesh.version;
}

// Where a prop's own coordinates sit in the garden.
glm::mat4 PropMatrix(const GardenProp& p) {
    return glm::rotate(glm::translate(glm::mat4(1), p.position), glm::radians(p.rotationY), {0, 1, 0});
}

// `eye`: the default camera's place, in the garden.
void BuildTree(SceneManager& scenes, Object* o, const GardenProp& p, uint32_t seed, glm::vec3 eye) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Tree";
    const float trunkH = p.size.y * 0.45f, trunkR = p.size.x * 0.09f;
    auto trunk = shapes::Cylinder(1.0f, 1.0f, 12);
    for (auto& v : trunk->vertices)
        v.position.x *= 1.0f - (v.position.y + 0.5f) * 0.35f,
            v.position.z *= 1.0f - (v.position.y + 0.5f) * 0.35f;
    shapes::Append(*mesh, *trunk,
                   glm::scale(glm::translate(glm::mat4(1), {0, trunkH * 0.5f, 0}), {trunkR, trunkH, trunkR}),
                   V4(Color::Hex(0x8a6242)));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto blob = shapes::Sphere(1.0f, 8, 12);
    const glm::vec3 crown(0, trunkH + p.size.y * 0.25f, 0);
    for (int i = 0; i < 9; ++i) {
        float a = glm::two_pi<float>() * i / 9.0f + u(rng);
        float rr = i == 0 ? 0 : p.size.x * (0.25f + u(rng) * 0.2f);
        glm::vec3 at =
            crown + glm::vec3(std::cos(a) * rr, (u(rng) - 0.3f) * p.size.y * 0.18f, std::sin(a) * rr);
        float s = p.size.x * (0.28f + u(rng) * 0.14f) * (i == 0 ? 1.4f : 1.0f);
        auto part = std::make_shared<Mesh>(*blob);
        for (auto& v : part->vertices) {
            float shade = 0.5f + 0.5f * v.normal.y;
            v.color = Mix(Color::Hex(0x3f7f3a), Color::Hex(0x7cbf5a),
                          shade * 0.8f + Noise(v.position.x * 3, v.position.z * 3, seed) * 0.2f);
        }
        shapes::Append(*mesh, *part, glm::scale(glm::translate(glm::mat4(1), at), glm::vec3(s)));
    }
    // The crown fills a good part of the screen from the rabbit's side: most of it is hidden by its front.
    SortTrianglesFrom(*mesh, glm::vec3(glm::inverse(PropMatrix(p)) * glm::vec4(eye, 1.0f)));
    MeshObject(scenes, "Mesh", o, mesh, ClosedVertexColored("Tree"));
    auto* c = o->AddComponent<platform::CapsuleCollider>();
    c->center = {0, trunkH * 0.5f, 0};
    c->radius = trunkR * 1.2f;
    c->height = trunkH;
}

void BuildHutch(SceneManager& scenes, Object* o, const GardenProp& p, std::vector<LandingSpot>& spots) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Hutch";
    const glm::vec3 s = p.size;
    const float legH = s.y * 0.12f, bodyH = s.y * 0.55f;
    const glm::vec4 wood = V4(Color::Hex(0xd9a877)), dark = V4(Color::Hex(0x8c5e3c)),
                    roof = V4(Color::Hex(0xc2614f));
    auto box = shapes::Box(glm::vec3(1));
    auto place = [&](glm::vec3 at, glm::vec3 size, glm::vec4 color, float tiltZ = 0) {
        glm::mat4 m = glm::translate(glm::mat4(1), at);
        m = glm::rotate(m, tiltZ, {0, 0, 1});
        shapes::Append(*mesh, *box, glm::scale(m, size), color);
    };
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f})
            place({x * s.x * 0.44f, legH * 0.5f, z * s.z * 0.4f}, {0.05f, legH, 0.05f}, dark);
    }
    place({0, legH + bodyH * 0.5f, 0}, {s.x, bodyH, s.z}, wood);
    // Planks: thin darker lines across the front.
    for (int i = 1; i < 4; ++i)
        place({0, legH + bodyH * i / 4.0f, -s.z * 0.5f - 0.002f}, {s.x * 1.001f, 0.008f, 0.004f}, dark);
    place({-s.x * 0.18f, legH + bodyH * 0.42f, -s.z * 0.5f - 0.006f}, {s.x * 0.34f, bodyH * 0.62f, 0.01f},
          V4(Color::Hex(0x4a3526)));
    place({s.x * 0.24f, legH + bodyH * 0.5f, -s.z * 0.5f - 0.006f}, {s.x * 0.28f, bodyH * 0.5f, 0.01f},
          V4(Color::Hex(0xf3e6c9)));
    const float roofY = legH + bodyH, half = s.x * 0.5f + 0.06f, pitch = 0.55f;
    const float slope = half / std::cos(pitch);
    for (float z : {-0.3f, 0.0f, 0.3f}) {
        const glm::vec3 ridge(0, roofY + std::tan(pitch) * half + 0.02f, z * s.z);
        spots.push_back({glm::vec3(PropMatrix(p) * glm::vec4(ridge, 1.0f)), LandingSpot::Kind::Post});
    }
    for (float side : {-1.0f, 1.0f}) {
        place({side * half * 0.5f, roofY + std::tan(pitch) * half * 0.5f, 0}, {slope, 0.04f, s.z + 0.12f},
              roof, -side * pitch);
    }
    // Gable triangles as a thin box column filling under the roof.
    for (int i = 0; i < 6; ++i) {
        float w = s.x * (1.0f - i / 6.0f);
        place({0, roofY + std::tan(pitch) * half * (i + 0.5f) / 6.0f, 0},
              {w, std::tan(pitch) * half / 6.0f, s.z * 0.98f}, wood);
    }
    MeshObject(scenes, "Mesh", o, mesh, VertexColored("Hutch"));
    auto* c = o->AddComponent<platform::BoxCollider>();
    c->center = {0, s.y * 0.5f, 0};
    c->size = s;
}

// A ring of round bushes around the garden; `size.x` is the ring's diameter. A gate on the ring leaves a
// gap in it.
void BuildHedge(SceneManager& scenes, Object* o, const GardenProp& p, uint32_t seed,
                const std::vector<GardenProp>& all) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Hedge";
    const float radius = p.size.x * 0.5f;
    const int bushes = static_cast<int>(glm::two_pi<float>() * radius / (p.size.z * 0.7f));
    // The smaller clumps mostly hide inside the main one: coarser spheres do for them.
    auto blob = shapes::Sphere(1.0f, 7, 12), small = shapes::Sphere(1.0f, 5, 8);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int i = 0; i < bushes; ++i) {
        float a = glm::two_pi<float>() * i / bushes;
        glm::vec3 at(std::cos(a) * radius, p.size.y * 0.45f, std::sin(a) * radius);
        glm::vec3 scale =
            glm::vec3(p.size.z * 0.6f, p.size.y * 0.55f, p.size.z * 0.6f) * (0.85f + u(rng) * 0.3f);
        const glm::vec3 world = p.position + glm::vec3(at.x, 0, at.z);
        const bool inGateway = std::any_of(all.begin(), all.end(), [&](const GardenProp& g) {
            return g.kind == "gate" &&
                   glm::distance(glm::vec2(world.x, world.z), glm::vec2(g.position.x, g.position.z)) <
                       g.size.x * 0.5f + scale.x * 0.6f;
        });
        if (inGateway) continue;
        // Each bush is a few overlapping leafy clumps, so the hedge reads as foliage, not as a row of eggs.
        for (int clump = 0; clump < 3; ++clump) {
            const glm::vec3 offset =
                clump == 0 ? glm::vec3(0.0f)
                           : glm::vec3((u(rng) - 0.5f) * scale.x, (u(rng) - 0.1f) * scale.y * 0.6f,
                                       (u(rng) - 0.5f) * scale.z);
            const glm::vec3 size = scale * (clump == 0 ? 1.0f : 0.55f + u(rng) * 0.2f);
            auto part = std::make_shared<Mesh>(clump == 0 ? *blob : *small);
            for (auto& v : part->vertices) {
                const glm::vec3 w = at + offset + v.position * size;
                const float leafy = Noise(w.x * 14.0f, w.y * 14.0f + w.z * 9.0f, seed) * 0.55f +
                                    Noise(w.x * 40.0f, w.z * 40.0f + w.y * 25.0f, seed + 5) * 0.25f;
                v.color = Mix(Color::Hex(0x336b33), Color::Hex(0x7dba5c), 0.2f + 0.35f * v.normal.y + leafy);
            }
            shapes::Append(*mesh, *part, glm::scale(glm::translate(glm::mat4(1), at + offset), size));
        }
        // The hedge only bounds the walk; nothing needs to hit it with a ray.
        Object* bush = scenes.CreateObject("Bush", o);
        bush->GetTransform().SetLocalPosition({at.x, 0, at.z});
        auto* block = bush->AddComponent<platform::NavObstacle>();
        block->shape = platform::NavObstacle::Shape::Cylinder;
        block->center = {0, p.size.y * 0.5f, 0};
        block->radius = scale.x;
        block->height = p.size.y;
    }
    MeshObject(scenes, "Mesh", o, mesh, ClosedVertexColored("Hedge"));
}

void BuildFence(SceneManager& scenes, Object* o, const GardenProp& p, std::vector<LandingSpot>& spots) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Fence";
    auto box = shapes::Box(glm::vec3(1));
    const glm::vec4 white = V4(Color::Hex(0xf4efe4));
    const int posts = std::max(2, static_cast<int>(p.size.x / 0.18f));
    for (int i = 0; i < posts; ++i) {
        float x = -p.size.x * 0.5f + p.size.x * i / (posts - 1);
        shapes::Append(
            *mesh, *box,
            glm::scale(glm::translate(glm::mat4(1), {x, p.size.y * 0.5f, 0}), {0.035f, p.size.y, 0.02f}),
            white);
        spots.push_back({glm::vec3(PropMatrix(p) * glm::vec4(x, p.size.y, 0, 1)), LandingSpot::Kind::Post});
    }
    for (float y : {0.35f, 0.75f}) {
        shapes::Append(
            *mesh, *box,
            glm::scale(glm::translate(glm::mat4(1), {0, p.size.y * y, 0.015f}), {p.size.x, 0.03f, 0.012f}),
            white);
    }
    MeshObject(scenes, "Mesh", o, mesh, VertexColored("Fence"));
    auto* c = o->AddComponent<platform::BoxCollider>();
    c->center = {0, p.size.y * 0.5f, 0};
    c->size = {p.size.x, p.size.y, std::max(p.size.z, 0.05f)};
}

// Small things in the lawn are many and tiny on screen, and a software renderer pays for every triangle:
// they are built from flat fans and open domes instead of spheres, and all of them share one mesh (one
// draw) in garden space.

// The upper half of an ellipsoid, open at the rim where it meets the ground.
std::shared_ptr<Mesh> Dome(glm::vec3 radii, int rings, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Dome";
    mesh->vertices.push_back({{0, radii.y, 0}, {0, 1, 0}, {0.5f, 0.5f}, glm::vec4(1)});
    for (int r = 1; r <= rings; ++r) {
        const float phi = glm::half_pi<float>() * r / rings;
        for (int s = 0; s < segments; ++s) {
            const float theta = glm::two_pi<float>() * s / segments;
            const glm::vec3 unit(std::sin(phi) * std::cos(theta), std::cos(phi),
                                 std::sin(phi) * std::sin(theta));
            mesh->vertices.push_back({unit * radii,
                                      glm::normalize(unit / glm::max(radii, glm::vec3(1e-6f))),
                                      {0.5f + unit.x * 0.5f, 0.5f + unit.z * 0.5f},
                                      glm::vec4(1)});
        }
    }
    const auto at = [&](int ring, int s) {
        return ring == 0 ? 0u : static_cast<uint32_t>(1 + (ring - 1) * segments + (s % segments));
    };
    for (int s = 0; s < segments; ++s) mesh->indices.insert(mesh->indices.end(), {0, at(1, s + 1), at(1, s)});
    for (int r = 1; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            mesh->indices.insert(mesh->indices.end(), {at(r, s), at(r, s + 1), at(r + 1, s), at(r, s + 1),
                                                       at(r + 1, s + 1), at(r + 1, s)});
        }
    }
    return mesh;
}

// A flat fan: `centre` joined to each pair of neighbouring rim points (closed: the last to the first). The
// colour runs from the centre's to the rim's, and the rim's normals lean out by `bend` (a cupped leaf's
// edge turns from the light): all the shading a leaf or a bloom needs.
void AppendFan(Mesh& into, const glm::mat4& m, glm::vec3 centre, const std::vector<glm::vec3>& rim,
               glm::vec4 centreColor, glm::vec4 rimColor, bool closed = true, float bend = 0.0f) {
    const uint32_t base = static_cast<uint32_t>(into.vertices.size());
    const glm::vec3 up = glm::normalize(glm::mat3(m) * glm::vec3(0, 1, 0));
    const glm::vec3 middle = glm::vec3(m * glm::vec4(centre, 1));
    into.vertices.push_back({middle, up, {0.5f, 0.5f}, centreColor});
    for (const glm::vec3& p : rim) {
        const glm::vec3 at = glm::vec3(m * glm::vec4(p, 1));
        glm::vec3 out = at - middle - up * glm::dot(at - middle, up);
        out = glm::length(out) > 1e-9f ? glm::normalize(out) : glm::vec3(0.0f);
        into.vertices.push_back({at, glm::normalize(up + out * bend), {0, 0}, rimColor});
    }
    const uint32_t n = static_cast<uint32_t>(rim.size());
    for (uint32_t i = 0; i + (closed ? 0 : 1) < n; ++i)
        into.indices.insert(into.indices.end(), {base, base + 1 + (i + 1) % n, base + 1 + i});
    ++into.version;
}

// An old wooden gate between two stout posts: weathered planks on two rails and a diagonal brace, a little
// ajar. `size.x` is the opening from post to post.
void BuildGate(Mesh& lawn, Object* o, const GardenProp& p, uint32_t seed, std::vector<LandingSpot>& spots) {
    auto box = shapes::Box(glm::vec3(1));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const glm::vec3 s = p.size;
    const glm::vec4 post = V4(Color::Hex(0x7a5236)), cap = V4(Color::Hex(0x5f3f2a));
    auto place = [&](const glm::mat4& base, glm::vec3 at, glm::vec3 size, glm::vec4 color, float tiltZ = 0) {
        glm::mat4 m = glm::translate(base, at);
        m = glm::rotate(m, tiltZ, {0, 0, 1});
        shapes::Append(lawn, *box, glm::scale(m, size), color);
    };
    const glm::mat4 world = PropMatrix(p);
    const float postH = s.y * 1.15f;
    for (float side : {-1.0f, 1.0f}) {
        place(world, {side * s.x * 0.5f, postH * 0.5f, 0}, {0.09f, postH, 0.09f}, post);
        place(world, {side * s.x * 0.5f, postH + 0.015f, 0}, {0.11f, 0.03f, 0.11f}, cap);
        spots.push_back(
            {glm::vec3(world * glm::vec4(side * s.x * 0.5f, postH + 0.03f, 0, 1)), LandingSpot::Kind::Post});
    }
    // The leaf hangs on the left post and stands open toward the garden by a few degrees.
    const float leafW = s.x - 0.12f;
    glm::mat4 leaf = glm::translate(world, {-s.x * 0.5f + 0.05f, 0, 0});
    leaf = glm::rotate(leaf, glm::radians(-14.0f), {0, 1, 0});
    const int planks = std::max(4, static_cast<int>(leafW / 0.11f));
    for (int i = 0; i < planks; ++i) {
        const float x = (i + 0.5f) * leafW / planks;
        const float h = s.y * (0.86f + 0.08f * u(rng));
        const glm::vec4 wood = Mix(Color::Hex(0xb98a5e), Color::Hex(0xd4a777), u(rng));
        place(leaf, {x, 0.06f + h * 0.5f, 0}, {leafW / planks - 0.012f, h, 0.022f}, wood);
    }
    const glm::vec4 rail = V4(Color::Hex(0x9a6b45));
    for (float y : {0.28f, 0.78f}) place(leaf, {leafW * 0.5f, s.y * y, -0.02f}, {leafW, 0.06f, 0.024f}, rail);
    const float brace = std::atan2(s.y * 0.5f, leafW);
    place(leaf, {leafW * 0.5f, s.y * 0.53f, -0.02f}, {std::hypot(leafW, s.y * 0.5f), 0.05f, 0.02f}, rail,
          brace);
    auto* c = o->AddComponent<platform::BoxCollider>();
    c->center = {0, postH * 0.5f, 0};
    c->size = {s.x + 0.1f, postH, 0.12f};
}

// Flat stepping stones in a gentle curve along local +z; `size.z` is the path's length, `size.x` a stone's
// width. They lie flush in the lawn, so they neither block the walk nor catch rays.
void BuildStones(Mesh& lawn, const GardenProp& p, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const glm::mat4 world = PropMatrix(p);
    const int count = std::max(2, static_cast<int>(p.size.z / (p.size.x * 1.35f)));
    for (int i = 0; i < count; ++i) {
        const float t = (i + 0.5f) / count;
        const glm::vec3 at(std::sin(t * glm::pi<float>() * 1.2f) * p.size.x * 0.5f, 0.001f,
                           (t - 0.5f) * p.size.z);
        const float w = p.size.x * (0.85f + 0.3f * u(rng));
        // Seen up close from the feeding camera: round enough not to show corners.
        auto stone = Dome({w * 0.5f, p.size.y, w * (0.36f + 0.1f * u(rng))}, 2, 14);
        for (auto& v : stone->vertices) {
            const float n = Noise(v.position.x * 40 + i * 7.0f, v.position.z * 40, seed);
            v.color = Mix(Color::Hex(0xa8a294), Color::Hex(0xcfc8b8), n * 0.8f + 0.2f * v.normal.y);
        }
        glm::mat4 m = glm::translate(world, at);
        m = glm::rotate(m, (u(rng) - 0.5f) * 1.2f, {0, 1, 0});
        shapes::Append(lawn, *stone, m);
    }
}

// A patch of clover: three heart-shaped leaflets on each short stalk, pale toward their middle, with a few
// white flower heads.
void BuildClover(Mesh& lawn, const GardenProp& p, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const glm::mat4 world = PropMatrix(p);
    auto head = shapes::Sphere(1.0f, 3, 6);
    // One leaflet along +x from its stalk, a unit long: rounded shoulders and a notched tip, cupped up,
    // fanned from where it joins the stalk (four triangles).
    const std::vector<glm::vec3> outline = {{0.42f, 0.1f, 0.5f},
                                            {0.95f, 0.22f, 0.34f},
                                            {0.82f, 0.18f, 0.0f},
                                            {0.95f, 0.22f, -0.34f},
                                            {0.42f, 0.1f, -0.5f}};
    const int stalks = std::max(6, static_cast<int>(p.size.x * p.size.z * 600.0f));
    for (int i = 0; i < stalks; ++i) {
        const float r = std::sqrt(u(rng)), a = glm::two_pi<float>() * u(rng);
        const glm::vec3 at(std::cos(a) * r * p.size.x * 0.5f, 0, std::sin(a) * r * p.size.z * 0.5f);
        const float h = p.size.y * (0.5f + 0.5f * u(rng)) * (1.0f - 0.4f * r);
        const float leaf = (0.006f + 0.003f * u(rng)) * 2.1f;
        const Color green = platform::Lerp(Color::Hex(0x3c8537), Color::Hex(0x62a84c), u(rng));
        const glm::vec4 rim = V4(green) * glm::vec4(0.9f, 0.9f, 0.9f, 1.0f),
                        middle = Mix(green, Color::Hex(0xb5dc98), 0.2f);
        const float turn = u(rng) * glm::two_pi<float>();
        for (int k = 0; k < 3; ++k) {
            const float la = turn + glm::two_pi<float>() * k / 3.0f;
            glm::mat4 m = glm::translate(world, at + glm::vec3(0, h, 0));
            m = glm::scale(glm::rotate(m, -la, {0, 1, 0}), glm::vec3(leaf));
            AppendFan(lawn, m, {0.0f, 0.0f, 0.0f}, outline, middle, rim, false, 0.5f);
        }
        if (u(rng) < 0.12f) {
            glm::mat4 m = glm::translate(world, at + glm::vec3(0.004f, h * 1.35f, 0));
            shapes::Append(lawn, *head, glm::scale(m, glm::vec3(0.008f, 0.009f, 0.008f)),
                           Mix(Color::Hex(0xfffaf0), Color::Hex(0xf3d6e4), u(rng) * 0.6f));
        }
    }
}

// A raised bed edged with logs, full of soil and rows of bright flowers in a few colours.
void BuildFlowerBed(Mesh& lawn, Object* o, const GardenProp& p, uint32_t seed,
                    std::vector<LandingSpot>& spots) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const glm::mat4 world = PropMatrix(p);
    const glm::vec3 s = p.size;
    const float edgeH = s.y * 0.35f;
    auto log = shapes::Cylinder(1.0f, 1.0f, 8);
    auto box = shapes::Box(glm::vec3(1));
    const glm::vec4 bark = V4(Color::Hex(0x8f6443));
    for (float side : {-1.0f, 1.0f}) {
        glm::mat4 m = glm::translate(world, {0, edgeH * 0.5f, side * s.z * 0.5f});
        m = glm::rotate(m, glm::half_pi<float>(), {0, 0, 1});
        shapes::Append(lawn, *log, glm::scale(m, {edgeH * 0.5f, s.x, edgeH * 0.5f}), bark);
        m = glm::translate(world, {side * s.x * 0.5f, edgeH * 0.5f, 0});
        m = glm::rotate(m, glm::half_pi<float>(), {1, 0, 0});
        shapes::Append(lawn, *log, glm::scale(m, {edgeH * 0.5f, s.z, edgeH * 0.5f}), bark);
    }
    shapes::Append(
        lawn, *box,
        glm::scale(glm::translate(world, {0, edgeH * 0.4f, 0}), {s.x * 0.98f, edgeH * 0.8f, s.z * 0.98f}),
        V4(Color::Hex(0x6b4a35)));
    const Color petals[] = {Color::Hex(0xf7798f), Color::Hex(0xffd56b), Color::Hex(0xffffff),
                            Color::Hex(0xc9a7f0), Color::Hex(0xff9f6b)};
    auto stem = shapes::Cone(0.004f, 1.0f, 3);
    auto leafy = Dome({1.0f, 0.6f, 1.0f}, 1, 6);
    // Five round petals as a ten-pointed star, and a small raised middle.
    std::vector<glm::vec3> bloom, middle;
    for (int k = 0; k < 10; ++k) {
        const float a = glm::two_pi<float>() * k / 10.0f, r = k % 2 == 0 ? 1.0f : 0.62f;
        bloom.push_back({std::cos(a) * r, 0, std::sin(a) * r});
    }
    for (int k = 0; k < 5; ++k) {
        const float a = glm::two_pi<float>() * (k + 0.5f) / 5.0f;
        middle.push_back({std::cos(a) * 0.35f, 0.15f, std::sin(a) * 0.35f});
    }
    const glm::vec4 yellow = V4(Color::Hex(0xf2b632));
    const int flowers = std::max(8, static_cast<int>(s.x * s.z * 160.0f));
    for (int i = 0; i < flowers; ++i) {
        const glm::vec3 at((u(rng) - 0.5f) * s.x * 0.82f, edgeH * 0.8f, (u(rng) - 0.5f) * s.z * 0.7f);
        const float h = s.y * (0.45f + 0.55f * u(rng));
        shapes::Append(lawn, *leafy, glm::scale(glm::translate(world, at), glm::vec3(0.035f, 0.03f, 0.035f)),
                       Mix(Color::Hex(0x3f7f3a), Color::Hex(0x6aa852), u(rng)));
        shapes::Append(lawn, *stem, glm::scale(glm::translate(world, at), {1, h, 1}),
                       V4(Color::Hex(0x4f8f3c)));
        const Color petal = petals[static_cast<size_t>(u(rng) * 4.999f)];
        // Flat blooms would be edge-on to a camera at the rabbit's height: each turns its face up and out
        // toward the lawn, as flowers in a bed lean to the open side.
        const glm::vec3 bloomAt = glm::vec3(world * glm::vec4(at + glm::vec3(0, h, 0), 1.0f));
        const glm::vec2 outward = glm::length(glm::vec2(bloomAt.x, bloomAt.z)) > 1e-3f
                                      ? -glm::normalize(glm::vec2(bloomAt.x, bloomAt.z))
                                      : glm::vec2(0, -1);
        glm::mat4 top = glm::translate(glm::mat4(1), bloomAt);
        top = glm::rotate(top, glm::radians(45.0f + 20.0f * u(rng)), glm::vec3(outward.y, 0, -outward.x));
        top = glm::rotate(glm::scale(top, glm::vec3(0.02f)), u(rng) * glm::two_pi<float>(), {0, 1, 0});
        AppendFan(lawn, top, {0, 0.05f, 0}, bloom, V4(platform::Lerp(petal, Color::Hex(0xfff4d0), 0.35f)),
                  V4(petal));
        AppendFan(lawn, top, middle[0], {middle.begin() + 1, middle.end()}, yellow, yellow, false);
        spots.push_back({glm::vec3(top * glm::vec4(middle[0], 1.0f)), LandingSpot::Kind::Flower});
    }
    auto* c = o->AddComponent<platform::BoxCollider>();
    c->center = {0, s.y * 0.5f, 0};
    c->size = s;
}

// A few soft clouds low over the hills: clusters of flattened puffs, lit from above, no fog (they are the
// sky's, not the garden's).
std::shared_ptr<Mesh> CloudMesh(const GardenLayout& l) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Clouds";
    std::mt19937 rng(l.seed + 101);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    // Far away and soft-edged: a coarse sphere reads as a puff.
    auto puff = shapes::Sphere(1.0f, 4, 8);
    for (int c = 0; c < l.clouds; ++c) {
        // Spread around the sky, more of them in front of the default camera's view.
        const float a = glm::two_pi<float>() * (c + 0.3f * u(rng)) / l.clouds;
        const float dist = l.skyRadius * (0.55f + 0.2f * u(rng));
        const glm::vec3 centre(std::sin(a) * dist, l.skyRadius * (0.1f + 0.09f * u(rng)), std::cos(a) * dist);
        const float width = l.skyRadius * (0.09f + 0.06f * u(rng));
        const glm::vec3 across = glm::normalize(glm::vec3(std::cos(a), 0, -std::sin(a)));
        const int puffs = 4 + static_cast<int>(u(rng) * 4);
        for (int i = 0; i < puffs; ++i) {
            const float t = (i + 0.5f) / puffs - 0.5f;
            const float r = width * (0.32f + 0.2f * u(rng)) * (1.0f - std::abs(t) * 0.9f);
            const glm::vec3 at = centre + across * t * width * 1.6f + glm::vec3(0, r * 0.25f * u(rng), 0);
            auto part = std::make_shared<Mesh>(*puff);
            for (auto& v : part->vertices) {
                const float light = 0.5f + 0.5f * v.normal.y;
                v.color = Mix(Color::Hex(0xd9e6f2), Color::Hex(0xffffff), light);
            }
            shapes::Append(*mesh, *part,
                           glm::scale(glm::translate(glm::mat4(1), at), {r, r * 0.55f, r * 0.8f}));
        }
    }
    return mesh;
}

// The soft shadow of something that never moves, lying on the ground: an ellipse of `size` (across, along
// the prop's forward) turned by `yaw`, dark in its middle and fading to nothing at its rim, as the
// renderer's blob shadows do. Static shadows share one see-through mesh, so they cost one draw together.
void AppendGroundShadow(Mesh& into, const GardenLayout& l, glm::vec3 at, float yaw, glm::vec2 size,
                        float opacity) {
    if (opacity <= 0.0f) return;
    constexpr int Segments = 16;
    // Rings of the fade: radius (0..1 of the rim) and how dark.
    constexpr std::array<std::pair<float, float>, 4> Rings{
        {{0.4f, 1.0f}, {0.6f, 0.74f}, {0.8f, 0.26f}, {1.0f, 0.0f}}};
    const glm::vec3 colour(0.16f, 0.22f, 0.12f);
    const float c = std::cos(yaw), sn = std::sin(yaw);
    auto vertex = [&](glm::vec2 local, float alpha) {
        const glm::vec2 p(at.x + local.x * c + local.y * sn, at.z - local.x * sn + local.y * c);
        const float y = GroundHeightAt(l, p);
        // A few millimetres up, so it never fights the ground for the same depth.
        into.vertices.push_back(
            {{p.x, y + 0.005f, p.y}, {0, 1, 0}, {0.5f, 0.5f}, glm::vec4(colour, opacity * alpha)});
    };
    const uint32_t base = static_cast<uint32_t>(into.vertices.size());
    vertex({0, 0}, 1.0f);
    for (const auto& [radius, dark] : Rings) {
        for (int s = 0; s < Segments; ++s) {
            const float a = glm::two_pi<float>() * s / Segments;
            vertex({std::cos(a) * size.x * 0.5f * radius, std::sin(a) * size.y * 0.5f * radius}, dark);
        }
    }
    const auto at_ = [&](size_t ring, int s) {
        return base + 1 + static_cast<uint32_t>(ring * Segments + static_cast<size_t>(s % Segments));
    };
    for (int s = 0; s < Segments; ++s)
        into.indices.insert(into.indices.end(), {base, at_(0, s + 1), at_(0, s)});
    for (size_t r = 0; r + 1 < Rings.size(); ++r) {
        for (int s = 0; s < Segments; ++s) {
            into.indices.insert(into.indices.end(), {at_(r, s), at_(r, s + 1), at_(r + 1, s), at_(r, s + 1),
                                                     at_(r + 1, s + 1), at_(r + 1, s)});
        }
    }
    ++into.version;
}

// How big and how dark each kind of prop's shadow is, against its size; none for what lies flat.
std::optional<std::pair<glm::vec2, float>> PropShadow(const GardenProp& p) {
    if (p.kind == "rock") return std::pair(glm::vec2(p.size.x * 1.5f, p.size.z * 1.5f), 1.0f);
    if (p.kind == "tree") return std::pair(glm::vec2(p.size.x * 1.3f, p.size.z * 1.3f), 0.9f);
    if (p.kind == "hutch") return std::pair(glm::vec2(p.size.x * 1.3f, p.size.z * 1.5f), 1.0f);
    if (p.kind == "gate") return std::pair(glm::vec2(p.size.x * 1.2f, 0.35f), 0.8f);
    if (p.kind == "flowerbed") return std::pair(glm::vec2(p.size.x * 1.25f, p.size.z * 1.5f), 0.7f);
    return std::nullopt;
}

// Set at the lowest ground under its foot, a prop on a slope never floats on the side where the ground
// falls away; it sinks a little into the rise instead, as a real one would. Flat things follow the lawn.
float FootHeight(const GardenLayout& l, const GardenProp& p) {
    if (p.kind == "hedge" || p.kind == "stones" || p.kind == "clover") return 0.0f;
    const float reach = p.kind == "tree" ? p.size.x * 0.09f : 0.5f * std::max(p.size.x, p.size.z);
    const glm::vec2 centre(p.position.x, p.position.z);
    float lowest = GroundHeightAt(l, centre);
    for (int s = 0; s < 8; ++s) {
        const float a = glm::two_pi<float>() * s / 8.0f;
        lowest = std::min(lowest, GroundHeightAt(l, centre + reach * glm::vec2(std::cos(a), std::sin(a))));
    }
    return lowest;
}

}  // namespace

Object* BuildGardenScenery(SceneManager& scenes, const GardenLayout& l) {
    Object* root = scenes.CreateObject("Scenery");
    auto* light = root->AddComponent<platform::SceneLighting>();
    light->lightDirection = glm::normalize(l.lightDirection);
    light->lightColor = l.lightColor;
    light->lightIntensity = l.lightIntensity;
    light->ambientColor = l.ambientColor;
    light->fogColor = l.fogColor;
    light->fogStart = l.fogStart;
    light->fogEnd = l.fogEnd;

    auto skyMaterial = VertexColored("Sky");
    skyMaterial->unlit = true;
    skyMaterial->receivesFog = false;
    MeshObject(scenes, "Sky", root, SkyMesh(l), skyMaterial);

    if (l.clouds > 0) {
        auto cloudMaterial = ClosedVertexColored("Clouds");
        cloudMaterial->unlit = true;
        cloudMaterial->receivesFog = false;
        MeshObject(scenes, "Clouds", root, CloudMesh(l), cloudMaterial);
    }

    auto* spots = root->AddComponent<LandingSpots>();
    std::mt19937 rng(l.seed);
    Object* ground = MeshObject(scenes, "Ground", root, GroundMesh(l), VertexColored("Ground"));
    ground->AddComponent<platform::NavWalkable>();
    auto* surface = ground->AddComponent<platform::NavSurface>();
    // Built in the second frame, so the first one is on screen sooner.
    surface->firstBakeDelayFrames = 1;
    ground->AddComponent<BuildNavmesh>();
    // The hedge closes the garden: ground beyond it is never walked, so the bake leaves it out.
    for (const GardenProp& p : l.objects) {
        if (p.kind != "hedge") continue;
        const float reach = p.size.x * 0.5f + p.size.z;
        const glm::vec2 centre(p.position.x, p.position.z);
        surface->settings.bounds = std::pair(centre - glm::vec2(reach), centre + glm::vec2(reach));
    }
    if (l.grassTufts > 0) MeshObject(scenes, "Grass", root, GrassMesh(l, rng), ClosedVertexColored("Grass"));
    if (l.flowerPatches > 0)
        MeshObject(scenes, "Flowers", root, FlowerMesh(l, rng, spots->spots), VertexColored("Flowers"));

    auto lawn = std::make_shared<Mesh>();
    lawn->name = "LawnDetails";
    auto shadows = std::make_shared<Mesh>();
    shadows->name = "GroundShadows";
    uint32_t seed = l.seed;
    for (GardenProp p : l.objects) {
        p.position.y += FootHeight(l, p);
        Object* o = scenes.CreateObject(p.name, root);
        o->GetTransform().SetLocalPosition(p.position);
        o->GetTransform().SetLocalEulerAngles({0, p.rotationY, 0});
        ++seed;
        // Its collider is its footprint; what lies flat in the lawn does not block the walk.
        if (p.kind != "hedge" && p.kind != "stones" && p.kind != "clover")
            o->AddComponent<platform::NavObstacle>();
        if (p.kind == "rock") {
            BuildRock(scenes, o, p, seed, spots->spots);
        } else if (p.kind == "tree") {
            BuildTree(scenes, o, p, seed, l.cameraPosition);
        } else if (p.kind == "hutch") {
            BuildHutch(scenes, o, p, spots->spots);
        } else if (p.kind == "hedge") {
            BuildHedge(scenes, o, p, seed, l.objects);
        } else if (p.kind == "fence") {
            BuildFence(scenes, o, p, spots->spots);
        } else if (p.kind == "gate") {
            BuildGate(*lawn, o, p, seed, spots->spots);
        } else if (p.kind == "stones") {
            BuildStones(*lawn, p, seed);
        } else if (p.kind == "clover") {
            BuildClover(*lawn, p, seed);
        } else if (p.kind == "flowerbed") {
            BuildFlowerBed(*lawn, o, p, seed, spots->spots);
        }
        if (auto shadow = PropShadow(p)) {
            AppendGroundShadow(*shadows, l, p.position, glm::radians(p.rotationY), shadow->first,
                               l.shadowOpacity * shadow->second);
        }
    }
    if (!lawn->indices.empty()) MeshObject(scenes, "LawnDetails", root, lawn, VertexColored("LawnDetails"));
    if (!shadows->indices.empty()) {
        // The only see-through mesh of the garden; it sits at the garden's middle, so sorted by distance
        // it is blended over the ground and under anything nearer the camera than the rabbit.
        auto material = VertexColored("GroundShadows");
        material->unlit = true;
        material->transparent = true;
        MeshObject(scenes, "GroundShadows", root, shadows, material);
    }
    return root;
}

}  // namespace quill
