// Navigation paths: the status a path query reports and the corner points of the path it found.
#pragma once

#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace quill::platform {

// PathComplete reaches the destination; PathPartial ends at the mesh point nearest to it that can be
// reached (the destination is off the mesh, inside an obstacle or cut off); PathInvalid found nothing.
enum class NavPathStatus { PathComplete, PathPartial, PathInvalid };

class NavPath {
public:
    NavPathStatus status = NavPathStatus::PathInvalid;
    // From the start (as placed on the mesh) to the end, through every turn: the straight segments between
    // them stay on the mesh.
    std::vector<glm::vec3> corners;

    void ClearCorners() {
        corners.clear();
        status = NavPathStatus::PathInvalid;
    }

    float Length() const {
        float length = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
        return length;
    }
};

}  // namespace quill::platform
