// Internal to the colliders: where a ray enters an axis-aligned box, in 2D or 3D (the slab test).
#pragma once

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include <glm/vector_relational.hpp>

namespace quill::platform::physics_detail {

template <typename Vec>
struct SlabEntry {
    float t = 0.0f;    // ray parameter where it enters; negative when the origin is inside
    Vec normal{0.0f};  // unit normal of the entered face, in the box's space
};

// The ray o + t d against the box lo..hi (same space). Nothing when it misses or the box lies wholly behind.
template <typename Vec>
std::optional<SlabEntry<Vec>> EnterBox(const Vec& o, const Vec& d, const Vec& lo, const Vec& hi) {
    float tEnter = -std::numeric_limits<float>::infinity(), tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < Vec::length(); ++i) {
        if (d[i] == 0.0f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        float sign = -1.0f;  // entering through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return std::nullopt;
    }
    if (enterAxis < 0) return std::nullopt;
    SlabEntry<Vec> entry;
    entry.t = tEnter;
    entry.normal[enterAxis] = enterSign;
    return entry;
}

}  // namespace quill::platform::physics_detail
