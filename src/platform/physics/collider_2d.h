// 2D colliders on the XY plane at their object's z (orthographic 2D scenes), and the 2D ray hit.
#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/component.h"

namespace quill::platform {

class Collider2D;
class Object;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Object* object = nullptr;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};  // unit; zero for a query without direction
    float distance = 0.0f;   // world units from the origin
    explicit operator bool() const { return collider != nullptr; }
};

// Base of the 2D colliders. Queries hit one only while it is enabled, its object is active in the
// hierarchy and the mask holds its object's layer. Unlike the 3D queries, a 2D ray that starts inside a
// collider hits it at distance 0, so a ray without direction picks what lies under its origin.
class Collider2D : public Component {
public:
    virtual bool OverlapPoint(glm::vec2 worldPoint) const = 0;
    // `direction` unit or zero; `hit` may be null. Ignores enabled, activity and layer.
    virtual bool Raycast(glm::vec2 origin, glm::vec2 direction, float distance, RaycastHit2D* hit) const = 0;
    // The z of the plane the collider lies in; the lowest z is the top-most (nearest a camera looking +Z).
    virtual float WorldZ() const = 0;
};

// A rectangle in the object's local XY plane, projected onto the world XY plane: exact for rotation about
// Z and any scale.
class BoxCollider2D : public Collider2D {
public:
    glm::vec2 offset{0.0f};
    glm::vec2 size{1.0f};

    bool OverlapPoint(glm::vec2 worldPoint) const override;
    bool Raycast(glm::vec2 origin, glm::vec2 direction, float distance, RaycastHit2D* hit) const override;
    float WorldZ() const override;
};

}  // namespace quill::platform
