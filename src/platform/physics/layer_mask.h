// Layer masks: one bit per object layer (0..31), for ray queries and camera culling.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace quill::platform {

struct LayerMask {
    static constexpr int LayerCount = 32;
    static constexpr uint32_t Everything = 0xFFFFFFFFu;
    static constexpr uint32_t Nothing = 0u;

    // A layer outside 0..31 has no bit, so no mask holds it (and the shift stays defined).
    static constexpr uint32_t Bit(int layer) {
        return layer >= 0 && layer < LayerCount ? (1u << static_cast<unsigned>(layer)) : 0u;
    }
    static constexpr uint32_t GetMask(std::initializer_list<int> layers) {
        uint32_t mask = 0;
        for (int layer : layers) mask |= Bit(layer);
        return mask;
    }
    static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace quill::platform
