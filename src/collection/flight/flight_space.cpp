// Distances to what stands and moves in the garden's air.
#include "collection/flight/flight_space.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace quill {
namespace {

// Measures how much room a point in the air has, and picks points inside the camera's wedge.
// Clearance folds the distances to bounds, boxes and moving spheres into their minimum, so the
// tightest one decides. An empty list yields Far, which drops out of that minimum. The queries
// read the space's fields and change none.
constexpr float Far = 1.0e6f;

float BoxDistance(const FlightBox& b, const glm::vec3& p) {
    // Each axis gives 0 within the box's span, so a point inside gets 0, never a negative depth.
    const glm::vec3 d = glm::max(glm::max(b.min - p, p - b.max), glm::vec3(0.0f));
    return glm::length(d);
}

}  // namespace

float FlightSpace::ObstacleClearance(const glm::vec3& p) const {
    float best = Far;
    for (const FlightBox& b : obstacles) best = std::min(best, BoxDistance(b, p));
    return best;
}

float FlightSpace::KeepOutClearance(const glm::vec3& p, float ahead) const {
    float best = Far;
    for (const FlightKeepOut& k : keepOuts)
        best = std::min(best, glm::distance(p, k.center + k.velocity * ahead) - k.radius);
    return best;
}

bool FlightSpace::InBounds(const glm::vec3& p, float margin, bool ignoreFloor) const {
    const float dx = p.x - center.x, dz = p.z - center.z;
    if (std::sqrt(dx * dx + dz * dz) > radius - margin) return false;
    if (p.y > ceiling - margin) return false;
    return ignoreFloor || p.y >= floor + margin;
}

bool FlightSpace::InView(const glm::vec3& p) const {
    const glm::vec3 d(p.x - viewOrigin.x, 0.0f, p.z - viewOrigin.z);
    const float along = glm::dot(d, viewForward);
    if (along < viewNear || along > viewFar) return false;
    // Sideways offset from the view line; at 2 m out with slope 0.26, up to 0.52 m either side
    // passes.
    const float across = d.x * viewForward.z - d.z * viewForward.x;
    return std::abs(across) <= along * viewSlope;
}

glm::vec3 FlightSpace::PointInView(float along, float across, float y) const {
    // With near 0.6 and far 3.0, along 0.5 gives d = 1.8; across 0.5 lands on the centre line.
    const float d = viewNear + (viewFar - viewNear) * along;
    const float side = (across * 2.0f - 1.0f) * d * viewSlope;
    const glm::vec3 right(viewForward.z, 0.0f, -viewForward.x);
    glm::vec3 p = viewOrigin + viewForward * d + right * side;
    p.y = y;
    return p;
}

float FlightSpace::Clearance(const glm::vec3& p, bool ignoreFloor, float ahead) const {
    const float dx = p.x - center.x, dz = p.z - center.z;
    float c = radius - std::sqrt(dx * dx + dz * dz);
    c = std::min(c, ceiling - p.y);
    if (!ignoreFloor) c = std::min(c, p.y - floor);
    c = std::min(c, ObstacleClearance(p));
    return std::min(c, KeepOutClearance(p, ahead));
}

}  // namespace quill
