// Uniform draws from the world's random source.
#include "platform/random/random.h"

namespace quill::platform {

// Draws uniform numbers from the world's engine; an empty or reversed range gives its lower bound
// without a draw, so such a call leaves a seeded sequence where it was.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine_);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
    float v = dist(engine_);
    return v > maxInclusive ? maxInclusive : v;
}

}  // namespace quill::platform
