// A flat test garden for navigation tests: walkable ground with a surface, and helpers to add obstacles.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine_fixture.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_path.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_walkable.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"

namespace quill::testing {

struct NavGarden {
    Engine engine;
    platform::Object* ground = nullptr;
    platform::NavSurface* surface = nullptr;

    // A square of `size` metres centred on the origin at height 0.
    explicit NavGarden(float size = 8.0f) {
        ground = engine.Create("Ground");
        ground->AddComponent<platform::MeshRenderer>(platform::shapes::Plane(size, size, 4), nullptr);
        ground->AddComponent<platform::NavWalkable>();
        surface = ground->AddComponent<platform::NavSurface>();
    }

    // An obstacle box standing on the ground, `center` being the middle of its footprint.
    platform::Object* AddBox(const std::string& name, glm::vec3 center, glm::vec3 size) {
        platform::Object* box = engine.Create(name);
        box->GetTransform().SetPosition(center + glm::vec3(0.0f, size.y * 0.5f, 0.0f));
        auto* obstacle = box->AddComponent<platform::NavObstacle>();
        obstacle->shape = platform::NavObstacle::Shape::Box;
        obstacle->size = size;
        return box;
    }
};

// Whether any point of the path's segments (checked every centimetre) comes within `margin` of the
// axis-aligned box footprint centred at `center` with half sizes `half` (x, z).
inline bool PathEntersBox(const platform::NavPath& path, glm::vec3 center, glm::vec2 half, float margin) {
    for (size_t i = 1; i < path.corners.size(); ++i) {
        glm::vec3 a = path.corners[i - 1], b = path.corners[i];
        int steps = static_cast<int>(glm::distance(a, b) / 0.01f) + 1;
        for (int s = 0; s <= steps; ++s) {
            glm::vec3 p = a + (b - a) * (static_cast<float>(s) / steps);
            if (std::abs(p.x - center.x) < half.x + margin && std::abs(p.z - center.z) < half.y + margin)
                return true;
        }
    }
    return false;
}

}  // namespace quill::testing
