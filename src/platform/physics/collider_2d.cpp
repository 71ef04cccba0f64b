// Point and ray tests of the 2D collider shapes.
#include "platform/physics/collider_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat2x2.hpp>
#include <glm/matrix.hpp>

#include "platform/physics/slab_test.h"
#include "platform/scene/object.h"

namespace quill::platform {

namespace {

// Tests points and rays against a rectangle by carrying them into its object's local plane. Each
// query first reduces the object's transform to a 2D affine map, and finds nothing when that map
// cannot be inverted. The ray test asks the point test first, so a start inside answers at
// distance 0, and only then looks for the face where the ray enters.
constexpr float DegenerateDeterminant = 1e-12f;

// The object's local XY plane as a 2D affine map onto the world XY plane.
struct Plane2D {
    glm::mat2 toLocal{1.0f};
    glm::vec2 translation{0.0f};
    bool valid = false;

    glm::vec2 PointToLocal(glm::vec2 world) const { return toLocal * (world - translation); }
};

// Keeps only x and y of the matrix's first two columns, so a box turned edge-on has a determinant
// near 0 and comes back invalid.
Plane2D PlaneOf(const Transform& t) {
    glm::mat4 m = t.LocalToWorldMatrix();
    glm::mat2 toWorld{glm::vec2(m[0]), glm::vec2(m[1])};
    Plane2D plane;
    if (std::abs(glm::determinant(toWorld)) < DegenerateDeterminant) return plane;
    plane.toLocal = glm::inverse(toWorld);
    plane.translation = glm::vec2(m[3]);
    plane.valid = true;
    return plane;
}

}  // namespace

float BoxCollider2D::WorldZ() const {
    return GetTransform().TransformPoint(glm::vec3(offset, 0.0f)).z;
}

bool BoxCollider2D::OverlapPoint(glm::vec2 worldPoint) const {
    Plane2D plane = PlaneOf(GetTransform());
    if (!plane.valid) return false;
    glm::vec2 p = plane.PointToLocal(worldPoint) - offset;
    glm::vec2 half = glm::abs(size) * 0.5f;
    return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y;
}

bool BoxCollider2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, RaycastHit2D* hit) const {
    Plane2D plane = PlaneOf(GetTransform());
    if (!plane.valid || !(distance >= 0.0f)) return false;
    auto fill = [&](float t, glm::vec2 normal) {
        if (!hit) return;
        hit->collider = const_cast<BoxCollider2D*>(this);
        hit->object = &GetObject();
        hit->distance = t;
        hit->point = origin + direction * t;
        hit->normal = normal;
    };
    if (OverlapPoint(origin)) {
        fill(0.0f, -direction);
        return true;
    }
    glm::vec2 o = plane.PointToLocal(origin) - offset;
    // Left unnormalized so that t stays in world units: under a scale of 2 a unit direction
    // becomes 0.5 long, and a gap of 4 world units, 2 local ones, still gives t = 4.
    glm::vec2 d = plane.toLocal * direction;
    glm::vec2 half = glm::abs(size) * 0.5f;
    auto entry = physics_detail::EnterBox(o, d, -half, half);
    if (!entry || entry->t < 0.0f || entry->t > distance) return false;
    // The transpose of the world-to-local matrix keeps the normal perpendicular to its face under
    // uneven scale.
    fill(entry->t, glm::normalize(glm::transpose(plane.toLocal) * entry->normal));
    return true;
}

}  // namespace quill::platform
