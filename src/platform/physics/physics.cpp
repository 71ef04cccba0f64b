// 3D ray queries: every queryable collider is tested; scenes are small enough that no broad phase pays.
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/physics/collider_scan.h"

namespace quill::platform {

namespace {

// Answers 3D ray queries by testing each collider the layer mask admits, keeping the nearest hit
// or collecting them all. Both queries first refuse a negative or NaN range and a direction whose
// length is zero or not finite, then scan with a unit ray.
bool Normalized(const Ray& ray, Ray& out) {
    float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length)) return false;
    out = Ray{ray.origin, ray.direction / length};
    return true;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hit) {
    Ray r;
    if (!(maxDistance >= 0.0f) || !Normalized(ray, r)) return false;
    RaycastHit best, candidate;
    bool found = false;
    physics_detail::ForEachQueryable<Collider>(layerMask, [&](Collider& c) {
        // Strictly less, so the first collider met keeps a tie. The shared candidate is read only
        // after a hit, so a miss cannot leak into the result.
        if (c.Raycast(r, maxDistance, &candidate) && (!found || candidate.distance < best.distance)) {
            best = candidate;
            found = true;
        }
    });
    if (found && hit) *hit = best;
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    Ray r;
    if (!(maxDistance >= 0.0f) || !Normalized(ray, r)) return hits;
    RaycastHit candidate;
    physics_detail::ForEachQueryable<Collider>(layerMask, [&](Collider& c) {
        if (c.Raycast(r, maxDistance, &candidate)) hits.push_back(candidate);
    });
    // A plain sort could shuffle hits at equal distance out of the order the scan met them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace quill::platform
