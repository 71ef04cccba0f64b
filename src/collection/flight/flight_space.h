// FlightSpace: the air over the garden a butterfly or bird may use: its bounds, what stands in it, where
// one may alight, and what moves through it (the rabbit, the cameras).
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "assembly/landing_spots.h"

namespace quill {

// A box standing in the garden, axis-aligned in world space (props, revealed garden objects).
struct FlightBox {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// Something that moves and is kept clear of: the rabbit's body, a camera.
struct FlightKeepOut {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
    glm::vec3 velocity{0.0f};  // metres a second, to foresee where it will be
};

// A place to alight: a flower head for a butterfly, a post top for a bird.
using Perch = LandingSpot;

class FlightSpace {
public:
    // Horizontal bounds: a disc around `center` (the hedge's inside), and the heights flown between.
    glm::vec3 center{0.0f};
    float radius = 4.0f;
    float floor = 0.06f;
    float ceiling = 2.2f;

    std::vector<FlightBox> obstacles;
    std::vector<FlightKeepOut> keepOuts;
    std::vector<Perch> perches;

    // Where the flying mostly happens: the wedge of lawn the camera sees, from `viewNear` to `viewFar`
    // metres along `viewForward` (level, unit) from `viewOrigin`, `viewSlope` metres to each side a metre
    // out.
    glm::vec3 viewOrigin{0.0f, 0.3f, -0.6f};
    glm::vec3 viewForward{0.0f, 0.0f, 1.0f};
    float viewSlope = 0.26f;
    float viewNear = 0.6f, viewFar = 3.0f;
    // Whether `p` lies in that wedge (heights aside), and a point in it at height `y` from two uniform
    // numbers in [0, 1].
    bool InView(const glm::vec3& p) const;
    glm::vec3 PointInView(float along, float across, float y) const;

    // How far a point is outside every obstacle and keep-out and inside the bounds (0 or less: inside one
    // or out of bounds). `ignoreFloor` for the last of a descent to a perch below the floor.
    float Clearance(const glm::vec3& p, bool ignoreFloor = false, float ahead = 0.0f) const;
    // The distance from `p` to the nearest keep-out's surface (large when there is none), with the
    // keep-outs where they will be `ahead` seconds from now.
    float KeepOutClearance(const glm::vec3& p, float ahead = 0.0f) const;
    // The distance from `p` outside the obstacles only.
    float ObstacleClearance(const glm::vec3& p) const;
    bool InBounds(const glm::vec3& p, float margin, bool ignoreFloor = false) const;
};

}  // namespace quill
