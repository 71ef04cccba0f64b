// NavObstacle: marks an object navigation surfaces route around, with the footprint it blocks.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/nav_geometry.h"
#include "platform/scene/component.h"

namespace quill::platform {

// The footprint follows the object's world transform at each bake; meshes count whether drawn or not.
// Outlines are convex: a concave object (an L-shaped fence) is better split into several obstacles.
// An Auto obstacle without a collider asks its subtree's meshes to keep their outlines when enabled and
// first run, and at each bake; a mesh drawn before that (or an obstacle whose collider is turned off
// after its meshes were drawn) has lost its shape, and the bake fails.
class NavObstacle : public Component {
public:
    enum class Shape {
        // The object's first enabled collider (box, sphere or capsule); without one, the convex hull of
        // each mesh in its active subtree, one footprint per mesh, so a high tree crown does not close
        // the ground under it the way its trunk does.
        Auto,
        Box,       // `center` and `size` in local space
        Cylinder,  // `center`, `radius` and `height` in local space, along the local Y axis
    };

    Shape shape = Shape::Auto;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 1.0f;

    // World-space footprints at the object's current pose; empty when Auto finds nothing. Meshes whose
    // shape is gone are left out and named in `lost`.
    std::vector<NavFootprint> Footprints(std::vector<std::string>* lost = nullptr) const;
    // Asks the meshes the footprints are made of (Auto without a collider) to keep their outlines.
    void KeepMeshOutlines() const;

protected:
    void OnEnable() override { KeepMeshOutlines(); }
    void OnFirstRun() override { KeepMeshOutlines(); }

private:
    // The collider that stands for the shape (Auto only), or nullptr.
    const Component* FootprintCollider() const;
};

}  // namespace quill::platform
