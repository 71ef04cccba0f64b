// One glTF file in memory: nodes with their meshes, materials, images and keyframed animations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "model_gen/mesh.h"

namespace quill::model_gen {

// An RGBA8 picture, rows top to bottom.
struct Image {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct Material {
    std::string name;
    glm::vec4 baseColor{1.0f};
    float metallic = 0.0f;
    float roughness = 0.8f;
    int image = -1;  // index into Asset::images, or none
    bool doubleSided = false;
};

struct Primitive {
    Mesh mesh;
    int material = 0;
};

// Local transform relative to the parent; a node without primitives is an attachment point or a joint.
struct Node {
    std::string name;
    int parent = -1;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<Primitive> primitives;
};

enum class ChannelPath { Translation, Rotation, Scale };

// Keyed values of one node property; rotations are stored as (x, y, z, w), vectors in xyz.
struct Channel {
    int node = -1;
    ChannelPath path = ChannelPath::Rotation;
    bool step = false;
    std::vector<float> times;
    std::vector<glm::vec4> values;
};

struct Animation {
    std::string name;
    std::vector<Channel> channels;

    float Length() const;
};

struct Asset {
    std::vector<Node> nodes;
    std::vector<Material> materials;
    std::vector<Image> images;
    std::vector<Animation> animations;

    int AddNode(std::string name, int parent, const glm::vec3& translation = glm::vec3(0.0f));
    int AddMaterial(Material material);
    int AddImage(Image image);
    // Index of the node or material of that name, or -1.
    int FindNode(const std::string& name) const;
    int FindMaterial(const std::string& name) const;
    size_t TriangleCount() const;
};

}  // namespace quill::model_gen
