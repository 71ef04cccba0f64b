// The rabbit as the main camera shows it: the window box of its parts and the window points of its face.
#pragma once

#include <algorithm>
#include <array>
#include <limits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "pet/body/body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace quill::testing {

struct ScreenBox {
    bool seen = false;  // every corner lies in front of the camera
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
};

// The box around the corners of every drawn part of the rabbit (each part's mesh bounds through its
// node), in window pixels from the top left: a little larger than the silhouette, never smaller.
inline ScreenBox RabbitOnScreen(glm::ivec2 window) {
    ScreenBox box;
    const platform::Camera* camera = platform::Camera::Main();
    Body* body = Body::TryInst();
    if (!camera || !body) return box;
    box.seen = true;
    for (auto* r : body->GetObject().GetComponentsInChildren<platform::MeshRenderer>()) {
        if (!r->Enabled() || !r->mesh) continue;
        const auto [lo, hi] = r->mesh->Bounds();
        const glm::mat4 m = r->GetObject().GetTransform().LocalToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                                  (corner & 4) ? hi.z : lo.z);
            const glm::vec3 seen =
                camera->WorldToScreenPoint(glm::vec3(m * glm::vec4(local, 1.0f)), glm::vec2(window));
            if (seen.z <= 0.0f) box.seen = false;
            box.min = glm::min(box.min, glm::vec2(seen));
            box.max = glm::max(box.max, glm::vec2(seen));
        }
    }
    return box;
}

// The eyes and the mouth on the window (z > 0: in front of the camera).
inline std::array<glm::vec3, 3> FaceOnScreen(glm::ivec2 window) {
    std::array<glm::vec3, 3> points{};
    const platform::Camera* camera = platform::Camera::Main();
    Body* body = Body::TryInst();
    if (!camera || !body) return points;
    const char* parts[] = {"Eye_L", "Eye_R", "Mouth"};
    for (size_t i = 0; i < points.size(); ++i) {
        if (platform::Object* node = body->GetObject().FindChild(parts[i])) {
            points[i] = camera->WorldToScreenPoint(node->GetTransform().Position(), glm::vec2(window));
        }
    }
    return points;
}

}  // namespace quill::testing
