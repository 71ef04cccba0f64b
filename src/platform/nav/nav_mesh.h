// NavMesh: path and nearest-point queries over the navigation surfaces of the live world.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "platform/nav/nav_path.h"

namespace quill::platform {

// Queries go to the enabled, baked surfaces of the live world (World::Current()); with none they find
// nothing. Area masks hold one bit per walkable area (NavWalkable::area).
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // On the first surface (in the order surfaces were enabled) with mesh near `from`; see
    // NavMeshData::CalculatePath for what complete, partial and invalid mean. True unless invalid.
    static bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path,
                              int areaMask = AllAreas);
    // The nearest point on any surface within `maxDistance` of `point`.
    static std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance,
                                                   int areaMask = AllAreas);
};

}  // namespace quill::platform
