// Building the garden's scenery from the layout.
#include "scenes/garden_scenery.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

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

Object* MeshObject(SceneManager& scenes, const std::string& name, Object* parent, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material) {
    Object* o = scenes.CreateObject(name, parent);
    o->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

// The ground: flat where the rabbit lives, rising into soft hills toward the edge.
std::shared_ptr<Mesh> GroundMesh(const GardenLayout& l) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Ground";
    const int rings = 48, segments = 96;
    const Color grassA = Color::Hex(0x86c46a), grassB = Color::Hex(0x6aae57), dry = Color::Hex(0xb5c46e);
    const float flatRadius = std::min(3.6f, l.groundRadius * 0.45f);
    auto height = [&](float r, float a) {
        if (r <= flatRadius) return 0.0f;
        float t = (r - flatRadius) / (l.groundRadius - flatRadius);
        return t * t * 1.6f * (0.7f + 0.6f * Noise(a * 3.0f, 0.5f, l.seed));
    };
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

std::shared_ptr<Mesh> GrassMesh(const GardenLayout& l, std::mt19937& rng) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Grass";
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto blade = shapes::Cone(0.005f, 1.0f, 3);
    const float radius = std::min(3.4f, l.groundRadius * 0.42f);
    for (int i = 0; i < l.grassTufts; ++i) {
        float r = radius * std::sqrt(u(rng)), a = glm::two_pi<float>() * u(rng);
        glm::vec3 at(std::cos(a) * r, 0, std::sin(a) * r);
        glm::vec4 tint = Mix(Color::Hex(0x5d9e48), Color::Hex(0x9bd47a), u(rng));
        int blades = 3 + static_cast<int>(u(rng) * 3);
        for (int b = 0; b < blades; ++b) {
            float h = 0.018f + u(rng) * 0.03f;
            glm::mat4 m =
                glm::translate(glm::mat4(1), at + glm::vec3(u(rng) - 0.5f, 0, u(rng) - 0.5f) * 0.03f);
            m = glm::rotate(m, u(rng) * glm::two_pi<float>(), {0, 1, 0});
            m = glm::rotate(m, (u(rng) - 0.5f) * 0.7f, {1, 0, 0});
            m = glm::scale(m, {1, h, 1});
            shapes::Append(*mesh, *blade, m, tint);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> FlowerMesh(const GardenLayout& l, std::mt19937& rng) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Flowers";
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const Color petals[] = {Color::Hex(0xffffff), Color::Hex(0xffe37a), Color::Hex(0xf7a8c8),
                            Color::Hex(0xc9b6f2)};
    auto stem = shapes::Cylinder(0.003f, 1.0f, 4);
    auto head = shapes::Sphere(1.0f, 5, 8);
    auto centre = shapes::Sphere(1.0f, 4, 6);
    const float radius = std::min(3.3f, l.groundRadius * 0.4f);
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

void BuildRock(SceneManager& scenes, Object* o, const GardenProp& p, uint32_t seed) {
    MeshObject(scenes, "Mesh", o, RockMesh(p.size, seed), VertexColored("Rock"));
    auto* c = o->AddComponent<platform::BoxCollider>();
    c->center = {0, p.size.y * 0.5f, 0};
    c->size = p.size;
}

void BuildTree(SceneManager& scenes, Object* o, const GardenProp& p, uint32_t seed) {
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
    auto blob = shapes::Sphere(1.0f, 10, 14);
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
    MeshObject(scenes, "Mesh", o, mesh, VertexColored("Tree"));
    auto* c = o->AddComponent<platform::CapsuleCollider>();
    c->center = {0, trunkH * 0.5f, 0};
    c->radius = trunkR * 1.2f;
    c->height = trunkH;
}

void BuildHutch(SceneManager& scenes, Object* o, const GardenProp& p) {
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

// A ring of round bushes around the garden; `size.x` is the ring's diameter.
void BuildHedge(SceneManager& scenes, Object* o, const GardenProp& p, uint32_t seed) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Hedge";
    const float radius = p.size.x * 0.5f;
    const int bushes = static_cast<int>(glm::two_pi<float>() * radius / (p.size.z * 0.7f));
    auto blob = shapes::Sphere(1.0f, 8, 12);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int i = 0; i < bushes; ++i) {
        float a = glm::two_pi<float>() * i / bushes;
        glm::vec3 at(std::cos(a) * radius, p.size.y * 0.45f, std::sin(a) * radius);
        glm::vec3 scale =
            glm::vec3(p.size.z * 0.6f, p.size.y * 0.55f, p.size.z * 0.6f) * (0.85f + u(rng) * 0.3f);
        // Each bush is a few overlapping leafy clumps, so the hedge reads as foliage, not as a row of eggs.
        for (int clump = 0; clump < 3; ++clump) {
            const glm::vec3 offset =
                clump == 0 ? glm::vec3(0.0f)
                           : glm::vec3((u(rng) - 0.5f) * scale.x, (u(rng) - 0.1f) * scale.y * 0.6f,
                                       (u(rng) - 0.5f) * scale.z);
            const glm::vec3 size = scale * (clump == 0 ? 1.0f : 0.55f + u(rng) * 0.2f);
            auto part = std::make_shared<Mesh>(*blob);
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
    MeshObject(scenes, "Mesh", o, mesh, VertexColored("Hedge"));
}

void BuildFence(SceneManager& scenes, Object* o, const GardenProp& p) {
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
    if (l.grassTufts > 0) MeshObject(scenes, "Grass", root, GrassMesh(l, rng), VertexColored("Grass"));
    if (l.flowerPatches > 0)
        MeshObject(scenes, "Flowers", root, FlowerMesh(l, rng), VertexColored("Flowers"));

    uint32_t seed = l.seed;
    for (const GardenProp& p : l.objects) {
        Object* o = scenes.CreateObject(p.name, root);
        o->GetTransform().SetLocalPosition(p.position);
        o->GetTransform().SetLocalEulerAngles({0, p.rotationY, 0});
        ++seed;
        if (p.kind != "hedge") o->AddComponent<platform::NavObstacle>();  // its collider is its footprint
        if (p.kind == "rock") {
            BuildRock(scenes, o, p, seed);
        } else if (p.kind == "tree") {
            BuildTree(scenes, o, p, seed);
        } else if (p.kind == "hutch") {
            BuildHutch(scenes, o, p);
        } else if (p.kind == "hedge") {
            BuildHedge(scenes, o, p, seed);
        } else if (p.kind == "fence") {
            BuildFence(scenes, o, p);
        }
    }
    return root;
}

}  // namespace quill
