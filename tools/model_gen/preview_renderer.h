// A small software rasteriser that draws an asset into a picture, to check models and clips by eye.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "model_gen/asset.h"

namespace quill::model_gen {

struct PreviewCamera {
    glm::vec3 eye{0.0f, 0.2f, 1.0f};
    glm::vec3 target{0.0f, 0.1f, 0.0f};
    float fovDegrees = 28.0f;
};

struct PreviewOptions {
    int width = 480;
    int height = 480;
    int supersample = 3;
    bool ground = true;  // a checked floor at y = 0 (5 cm squares) with soft contact shadows
    // No background (and no floor): alpha is the model's coverage, for laying the model over a picture.
    bool transparent = false;
};

// Model-space matrices of every node at a time of one animation; animation -1 uses the nodes' own
// transforms.
std::vector<glm::mat4> NodeWorldMatrices(const Asset& asset, int animation, float time);

// Soft Lambert shading of base colour x vertex colour x texture, one light from the upper front left.
Image RenderPreview(const Asset& asset, const std::vector<glm::mat4>& world, const PreviewCamera& camera,
                    const PreviewOptions& options);

// Pictures of the same size side by side, `columns` to a row.
Image ContactSheet(const std::vector<Image>& pictures, int columns);

}  // namespace quill::model_gen
