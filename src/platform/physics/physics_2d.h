// Ray and point queries against the 2D colliders of the live world.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/physics/collider_2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"

namespace quill::platform {

// Queries look at the live world (World::Current()); with none they find nothing.
// Order of hits: nearest first; at equal distance (overlapping colliders, a ray starting inside several)
// the top-most first: the lowest world z (nearest a camera looking along +Z), then the later in tree
// order (a later sibling is drawn over an earlier one at the same depth).
class Physics2D {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // A ray on the XY plane; the direction is normalized here, and a zero direction tests the origin only.
    // Colliders containing the origin are hit at distance 0.
    static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = Infinity,
                                uint32_t layerMask = LayerMask::Everything);
    static std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction,
                                                float distance = Infinity,
                                                uint32_t layerMask = LayerMask::Everything);
    // The top-most collider containing the point, or null.
    static Collider2D* OverlapPoint(glm::vec2 point, uint32_t layerMask = LayerMask::Everything);
    static std::vector<Collider2D*> OverlapPointAll(glm::vec2 point,
                                                    uint32_t layerMask = LayerMask::Everything);
    // A 3D ray (a camera's, say) against the 2D colliders: each is tested where the ray crosses its plane.
    // The hit's distance is along the 3D ray (normalized), its point that crossing's x, y, its normal zero;
    // the nearest wins.
    static RaycastHit2D GetRayIntersection(const Ray& ray, float maxDistance = Infinity,
                                           uint32_t layerMask = LayerMask::Everything);
};

}  // namespace quill::platform
