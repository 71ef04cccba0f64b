// The world's random source: uniform integers and floats, seedable for repeatable runs.
#pragma once

#include <cstdint>
#include <random>

namespace quill::platform {

class Random {
public:
    explicit Random(uint64_t seed = std::random_device{}()) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    std::mt19937_64& Engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

}  // namespace quill::platform
