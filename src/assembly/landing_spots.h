// LandingSpots: where the scenery put flower heads and post tops, for whatever alights in the garden.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/component.h"

namespace quill {

struct LandingSpot {
    enum class Kind { Flower, Post };
    glm::vec3 position{0.0f};  // world space: the top of the bloom or post
    Kind kind = Kind::Flower;
};

// On the scenery's root, filled while the scenery is built.
class LandingSpots : public platform::Component {
public:
    std::vector<LandingSpot> spots;
};

}  // namespace quill
