// Ray queries against the 3D colliders of the live world.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"

namespace quill::platform {

// Queries look at the live world (World::Current()); with none they find nothing. The ray's direction is
// normalized here, so distances are world units; a zero direction finds nothing. Hits at exactly
// maxDistance count.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest hit; `hit` (may be null) is written only on a hit. Ties go to the earlier in tree order.
    static bool Raycast(const Ray& ray, float maxDistance = Infinity,
                        uint32_t layerMask = LayerMask::Everything, RaycastHit* hit = nullptr);
    // Every hit, nearest first (ties in tree order).
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              uint32_t layerMask = LayerMask::Everything);
};

}  // namespace quill::platform
