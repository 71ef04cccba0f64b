// Camera: a perspective or orthographic view from its object's transform, with screen/world mapping.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace quill::platform {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 At(float distance) const { return origin + direction * distance; }
};

// Screen coordinates are window pixels with the origin at the top left and y growing downward.
class Camera : public Component {
public:
    enum class Projection { Perspective, Orthographic };

    Projection projection = Projection::Perspective;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClip = 0.05f;
    float farClip = 200.0f;
    int depth = 0;  // lower draws first
    bool clearsColor = true;
    Color backgroundColor = Color::Hex(0x9fd3f0);
    uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;

    // `screen` in pixels of a viewport `viewportSize` pixels large.
    Ray ScreenPointToRay(glm::vec2 screen, glm::vec2 viewportSize) const;
    // x, y in pixels (top-left origin); z the distance in front of the camera (negative: behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 viewportSize) const;

    // The enabled camera tagged "MainCamera", else the enabled camera of highest depth.
    static Camera* Main();
};

}  // namespace quill::platform
