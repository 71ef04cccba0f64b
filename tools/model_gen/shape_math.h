// Small shaping helpers the model builders share: smooth steps, colour mixes, and placement matrices.
#pragma once

#include <algorithm>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "model_gen/rabbit_rig.h"

namespace quill::model_gen {

inline float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
inline glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
// A colour written as 0xRRGGBB.
inline glm::vec3 Hex(uint32_t rgb) {
    return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f};
}
inline glm::vec4 Opaque(const glm::vec3& c) {
    return glm::vec4(c, 1.0f);
}
inline glm::mat4 Translate(const glm::vec3& t) {
    return glm::translate(glm::mat4(1.0f), t);
}
// Euler degrees in the rig's pose convention.
inline glm::mat4 Rotate(const glm::vec3& poseDegrees) {
    return glm::mat4_cast(EulerToQuat(poseDegrees));
}

}  // namespace quill::model_gen
