// Obstacle footprints from explicit shapes, colliders or meshes.
#include "platform/nav/nav_obstacle.h"

#include <cmath>

#include <fmt/format.h>

#include <glm/gtc/constants.hpp>
#include <glm/mat4x4.hpp>

#include "platform/physics/collider.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"

namespace quill::platform {

namespace {

// Turns an obstacle into sets of world-space points and hands each set to
// NavFootprint::FromPoints. An explicit Box or Cylinder is sampled from the obstacle's own fields
// through the object's matrix, while Auto takes the first enabled collider or, without one, the
// kept outline of each mesh as its own footprint. Footprints and KeepMeshOutlines both ask
// FootprintCollider, so they agree on whether the meshes matter.
constexpr int CircleSegments = 16;

glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

void AddBoxCorners(const glm::mat4& m, const glm::vec3& center, const glm::vec3& size,
                   std::vector<glm::vec3>& out) {
    glm::vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of `i` pick the sign on x, y and z: i = 5 (binary 101) gives +x, -y, +z.
        glm::vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        out.push_back(Apply(m, center + corner));
    }
}

// A polygon around the circle rather than inside it, so the footprint never falls short of the shape.
void AddCircle(const glm::mat4& m, const glm::vec3& center, float radius, std::vector<glm::vec3>& out) {
    // The edges' midpoints, not the corners, must touch the circle: with 16 segments a radius of 1
    // puts the corners at 1 / cos(11.25°), about 1.02.
    float r = radius / std::cos(glm::pi<float>() / CircleSegments);
    for (int i = 0; i < CircleSegments; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / CircleSegments;
        out.push_back(Apply(m, center + glm::vec3(std::cos(a) * r, 0.0f, std::sin(a) * r)));
    }
}

// A world-space disc on the ground plane, at two heights.
void AddFlatDisc(const glm::vec3& center, float radius, float minY, float maxY, std::vector<glm::vec3>& out) {
    glm::mat4 identity(1.0f);
    AddCircle(identity, glm::vec3(center.x, minY, center.z), radius, out);
    // One point is enough to bring in the upper height; it sits over the centre, so it does not
    // widen the disc seen from above.
    out.push_back(glm::vec3(center.x, maxY, center.z));
}

bool IsCollider(const Component& c) {
    return dynamic_cast<const BoxCollider*>(&c) || dynamic_cast<const SphereCollider*>(&c) ||
           dynamic_cast<const CapsuleCollider*>(&c);
}

// Handles the same three types as IsCollider, and the two must stay in step: Footprints ignores
// the result, so a type accepted there but not here would leave `points` empty.
bool FromCollider(const Component& c, std::vector<glm::vec3>& points) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        AddBoxCorners(box->GetTransform().LocalToWorldMatrix(), box->center, box->size, points);
        return true;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        glm::vec3 center = sphere->WorldCenter();
        float r = sphere->WorldRadius();
        AddFlatDisc(center, r, center.y - r, center.y + r, points);
        return true;
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        glm::vec3 a, b;
        float r = 0.0f;
        capsule->WorldSegment(a, b, r);
        // Both discs get the height range of the whole capsule, however it is tilted: ends at y 1
        // and 3 with radius 0.5 give 0.5 to 3.5.
        float minY = std::min(a.y, b.y) - r, maxY = std::max(a.y, b.y) + r;
        AddFlatDisc(a, r, minY, maxY, points);
        AddFlatDisc(b, r, minY, maxY, points);
        return true;
    }
    return false;
}

}  // namespace

const Component* NavObstacle::FootprintCollider() const {
    for (const auto& c : GetObject().Components()) {
        if (!c->IsDestroyed() && c->Enabled() && IsCollider(*c)) return c.get();
    }
    return nullptr;
}

void NavObstacle::KeepMeshOutlines() const {
    if (shape != Shape::Auto || FootprintCollider()) return;
    // Inactive parts too: once shown they are drawn before the next bake may come.
    for (MeshRenderer* renderer :
         GetObject().GetComponentsInChildren<MeshRenderer>(/*includeInactive=*/true)) {
        if (renderer->mesh) KeepOutlineForNavigation(*renderer->mesh);
    }
}

std::vector<NavFootprint> NavObstacle::Footprints(std::vector<std::string>* lost) const {
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    std::vector<glm::vec3> points;
    switch (shape) {
        case Shape::Box:
            AddBoxCorners(m, center, size, points);
            return {NavFootprint::FromPoints(points)};
        case Shape::Cylinder:
            AddCircle(m, center - glm::vec3(0.0f, height * 0.5f, 0.0f), radius, points);
            AddCircle(m, center + glm::vec3(0.0f, height * 0.5f, 0.0f), radius, points);
            return {NavFootprint::FromPoints(points)};
        case Shape::Auto:
            break;
    }
    if (const Component* collider = FootprintCollider()) {
        // The pointer came from FootprintCollider, so it is one of the types FromCollider knows.
        FromCollider(*collider, points);
        return {NavFootprint::FromPoints(points)};
    }
    std::vector<NavFootprint> footprints;
    for (const MeshRenderer* renderer : GetObject().GetComponentsInChildren<MeshRenderer>()) {
        if (!renderer->mesh || renderer->mesh->VertexCount() == 0) continue;
        // One lost mesh does not stop the others here; the caller decides from `lost`, and
        // NavSurface::Bake fails on any entry.
        if (!KeepOutlineForNavigation(*renderer->mesh)) {
            if (lost)
                lost->push_back(
                    fmt::format("{} (mesh {})", renderer->GetObject().Name(), renderer->mesh->name));
            continue;
        }
        const glm::mat4 rm = renderer->GetTransform().LocalToWorldMatrix();
        // The buffer is reused, so it must be emptied or this footprint would also span the meshes
        // before it.
        points.clear();
        for (const glm::vec3& p : renderer->mesh->Outline().positions) points.push_back(Apply(rm, p));
        footprints.push_back(NavFootprint::FromPoints(points));
    }
    return footprints;
}

}  // namespace quill::platform
