// 3D colliders (sphere, box, capsule) posed by their object's world transform, and the ray hit they report.
#pragma once

#include <glm/vec3.hpp>

#include "platform/render/camera.h"
#include "platform/scene/component.h"

namespace quill::platform {

class Collider;
class Object;

struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // world space, unit, on the side the ray came from
    float distance = 0.0f;   // world units from the ray's origin
};

// Base of the 3D colliders. Queries hit a collider only while it is enabled, its object is active in
// the hierarchy and the mask holds its object's layer. A ray that starts inside a collider does not hit
// it, so an object's own collider (the camera's sphere, say) never blocks rays cast from within.
class Collider : public Component {
public:
    // Where `ray` (unit direction) first enters this shape within maxDistance. Ignores the enabled
    // flag, activity and layer: the queries filter those. `hit` may be null.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit* hit) const = 0;
};

// A sphere in local space. Its world radius scales with the largest axis of the lossy scale, so it stays
// a sphere under non-uniform scale.
class SphereCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    glm::vec3 WorldCenter() const;
    float WorldRadius() const;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit* hit) const override;
};

// A box in local space: exact under any rotation and scale of the hierarchy.
class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit* hit) const override;
};

// A capsule along one local axis. `height` is the full length, caps included; the axis's scale stretches
// the height, the larger of the other two scales the radius, so it stays a capsule.
class CapsuleCollider : public Collider {
public:
    enum class Direction { XAxis, YAxis, ZAxis };

    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    Direction direction = Direction::YAxis;

    // The world segment between the two cap centres, and the world radius.
    void WorldSegment(glm::vec3& a, glm::vec3& b, float& worldRadius) const;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit* hit) const override;
};

}  // namespace quill::platform
