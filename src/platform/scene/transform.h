// Position, rotation and scale of an object, local to its parent, with world-space views.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace quill::platform {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    glm::vec3 LocalPosition() const { return localPosition_; }
    glm::quat LocalRotation() const { return localRotation_; }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    void SetLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r); }
    void SetLocalScale(const glm::vec3& s) { localScale_ = s; }
    // Euler angles in degrees (x pitch, y yaw, z roll).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // The product of the scales up the hierarchy (exact without rotated, non-uniform parents).
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& worldPosition);
    void SetRotation(const glm::quat& worldRotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 LocalToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // Turns the forward axis toward a world point, keeping `up` as the up direction.
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = glm::vec3(0, 1, 0));
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const glm::vec3& localEulerDegrees);

    Object& GetObject() const { return owner_; }
    Transform* Parent() const;

private:
    Object& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace quill::platform
