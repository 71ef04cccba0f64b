// Local and world transforms.
#include "platform/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/scene/object.h"

namespace quill::platform {

// Looked up through the owner on every call, so the world-space getters follow a change of parent
// at once.
Transform* Transform::Parent() const {
    Object* parent = owner_.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

// Derived from the quaternion, so the angles may differ from those set while describing the same
// rotation.
glm::vec3 Transform::LocalEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = glm::quat(glm::radians(degrees));
}

// Recurses up to the root. The parent's rotation stands on the left, so the local one applies
// first; normalizing keeps rounding errors from building up.
glm::quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? glm::normalize(parent->Rotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * localScale_ : localScale_;
}

// The local position is a point in the parent's space: with an unrotated parent at (10,0,0) scaled
// by 2, local (1,0,0) gives (12,0,0).
glm::vec3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& worldPosition) {
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
}

void Transform::SetRotation(const glm::quat& worldRotation) {
    const Transform* parent = Parent();
    // Solves parent * local = world for local, hence the inverse on the left.
    localRotation_ =
        glm::normalize(parent ? glm::inverse(parent->Rotation()) * worldRotation : worldRotation);
}

glm::vec3 Transform::EulerAngles() const {
    return glm::degrees(glm::eulerAngles(Rotation()));
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Applied right to left: scale, rotate, then translate, so the object's own scale does not
    // stretch its offset.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

// Needs an invertible matrix, so no scale on the way up to the root may be zero on an axis.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    glm::vec3 dir = worldTarget - Position();
    // Too close to give a direction, and normalizing would divide by almost zero; the rotation
    // stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // An up vector nearly parallel to the direction leaves the roll undefined. Looking straight up
    // with the default up gives a dot of 1, so +Z takes its place.
    glm::vec3 upAxis = std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
    // quatLookAtLH points +Z at the target, matching Forward().
    SetRotation(glm::quatLookAtLH(dir, upAxis));
}

// Multiplying on the right turns about the object's own axes, not its parent's.
void Transform::Rotate(const glm::vec3& localEulerDegrees) {
    localRotation_ = glm::normalize(localRotation_ * glm::quat(glm::radians(localEulerDegrees)));
}

}  // namespace quill::platform
