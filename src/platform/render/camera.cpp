// Camera matrices and screen mapping (+Z forward, +Y up, +X right, as the transforms use).
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill::platform {

// Builds left-handed view and projection matrices from the camera's transform and fields, and uses
// them to map between window pixels and world points. Both directions of the mapping apply the
// view first and the projection second, with depth running from -1 at the near plane to 1 at the
// far one. The main camera is found by a scan of the current world.
glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    glm::vec3 eye = t.Position();
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (projection == Projection::Orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen, glm::vec2 viewportSize) const {
    float aspect = viewportSize.x / std::max(viewportSize.y, 1.0f);
    glm::mat4 inv = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
    // Pixels become -1..1 with y flipped: in an 800 by 600 viewport, (400, 150) gives (0, 0.5).
    float nx = screen.x / viewportSize.x * 2.0f - 1.0f;
    float ny = 1.0f - screen.y / viewportSize.y * 2.0f;
    glm::vec4 nearPoint = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    // The ray starts on the near plane, not at the eye, so distances along it count from there.
    return Ray{a, glm::normalize(b - a)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 viewportSize) const {
    float aspect = viewportSize.x / std::max(viewportSize.y, 1.0f);
    glm::vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec3 local = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
    // In the plane of a perspective eye w is near 0 and cannot divide; only z means anything then.
    if (std::abs(clip.w) < 1e-6f) return {0.0f, 0.0f, local.z};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * viewportSize.x, (1.0f - ndc.y) * 0.5f * viewportSize.y, local.z};
}

Camera* Camera::Main() {
    World* world = World::Current();
    if (!world) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : world->Scenes().FindComponents<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->GetObject().CompareTag("MainCamera")) return c;
        // Of equal depths the first found stays. The scan goes on because a tagged camera further
        // along still wins.
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

}  // namespace quill::platform
