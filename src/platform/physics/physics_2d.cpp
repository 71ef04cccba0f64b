// 2D queries: every queryable collider is tested, then hits are ordered by distance and the top-most rule.
#include "platform/physics/physics_2d.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/physics/collider_scan.h"

namespace quill::platform {

namespace {

// Runs ray and point queries over the 2D colliders and ranks the hits. Queries within the plane
// share one collector, a point being a ray with no direction and no length, and take its first
// entry or its whole sorted list. The query with a 3D ray scans for itself, because it meets each
// collider's plane at a different point, but ranks with the same comparison.
struct Ranked {
    RaycastHit2D hit;
    float z = 0.0f;
    size_t treeIndex = 0;
};

// No two hits of one query share a tree index, so no ties remain and an unstable sort still gives
// a definite order: at equal distance and z, index 7 comes before index 3.
bool Above(const Ranked& a, const Ranked& b) {
    if (a.hit.distance != b.hit.distance) return a.hit.distance < b.hit.distance;
    if (a.z != b.z) return a.z < b.z;
    return a.treeIndex > b.treeIndex;
}

std::vector<Ranked> Collect(glm::vec2 origin, glm::vec2 direction, float distance, uint32_t layerMask) {
    std::vector<Ranked> hits;
    if (!(distance >= 0.0f)) return hits;
    float length = glm::length(direction);
    if (!std::isfinite(length)) return hits;
    // A zero direction is kept rather than refused; dividing by its length would give NaN.
    glm::vec2 dir = length > 0.0f ? direction / length : glm::vec2(0.0f);
    size_t index = 0;
    physics_detail::ForEachQueryable<Collider2D>(layerMask, [&](Collider2D& c) {
        Ranked r;
        if (c.Raycast(origin, dir, distance, &r.hit)) {
            r.z = c.WorldZ();
            r.treeIndex = index;
            hits.push_back(r);
        }
        // Counted for misses too, so the index is the collider's place in the scan.
        ++index;
    });
    std::sort(hits.begin(), hits.end(), Above);
    return hits;
}

}  // namespace

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, uint32_t layerMask) {
    std::vector<Ranked> hits = Collect(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front().hit;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance,
                                                uint32_t layerMask) {
    std::vector<RaycastHit2D> out;
    for (const Ranked& r : Collect(origin, direction, distance, layerMask)) out.push_back(r.hit);
    return out;
}

Collider2D* Physics2D::OverlapPoint(glm::vec2 point, uint32_t layerMask) {
    std::vector<Ranked> hits = Collect(point, glm::vec2(0.0f), 0.0f, layerMask);
    return hits.empty() ? nullptr : hits.front().hit.collider;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(glm::vec2 point, uint32_t layerMask) {
    std::vector<Collider2D*> out;
    for (const Ranked& r : Collect(point, glm::vec2(0.0f), 0.0f, layerMask)) out.push_back(r.hit.collider);
    return out;
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<Ranked> hits;
    float length = glm::length(ray.direction);
    if (!(maxDistance >= 0.0f) || !(length > 0.0f) || !std::isfinite(length)) return {};
    glm::vec3 dir = ray.direction / length;
    if (dir.z == 0.0f) return {};  // parallel to every collider's plane
    size_t index = 0;
    physics_detail::ForEachQueryable<Collider2D>(layerMask, [&](Collider2D& c) {
        float z = c.WorldZ();
        // Distance along the unit ray to the collider's plane: from z = -10 straight along +Z, a
        // collider at z = 2 gives t = 12. A negative t lies behind the origin and is refused
        // below.
        float t = (z - ray.origin.z) / dir.z;
        glm::vec2 crossing = glm::vec2(ray.origin + dir * t);
        if (t >= 0.0f && t <= maxDistance && c.OverlapPoint(crossing)) {
            Ranked r;
            r.hit.collider = &c;
            r.hit.object = &c.GetObject();
            r.hit.point = crossing;
            r.hit.distance = t;
            r.z = z;
            r.treeIndex = index;
            hits.push_back(r);
        }
        ++index;
    });
    if (hits.empty()) return {};
    // Only the best hit is wanted, so one pass replaces the sort.
    return std::min_element(hits.begin(), hits.end(), Above)->hit;
}

}  // namespace quill::platform
