// GltfWriter: builds small glTF binaries for the loader and player tests, in glTF's own (right-handed) axes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace quill::testing {

class GltfWriter {
public:
    struct Channel {
        int node = 0;
        std::string path;                      // "translation", "rotation" or "scale"
        std::string interpolation = "LINEAR";  // or "STEP"
        std::vector<float> times;
        std::vector<glm::vec4> values;  // xyz for vectors; rotations as (x, y, z, w), glTF's order
    };

    GltfWriter();
    ~GltfWriter();

    // Nodes are scene roots unless they have a parent.
    int AddNode(const std::string& name, int parent = -1, glm::vec3 translation = glm::vec3(0.0f),
                glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3 scale = glm::vec3(1.0f));
    // A node placed by a matrix instead of translation, rotation and scale.
    int AddMatrixNode(const std::string& name, int parent, const glm::mat4& matrix);
    int AddMaterial(const std::string& name, glm::vec4 linearColor, bool blend = false);
    // A material with a base colour texture of `width` x `height` RGBA pixels (rows top to bottom).
    int AddTexturedMaterial(const std::string& name, int width, int height, std::vector<uint8_t> rgba);
    // One mesh on `node` with a primitive per material: the triangle (0,0,0) (1,0,0) (0,1,0) facing +Z,
    // with uvs (0,0) (1,0) (0,1) and, when given, one linear vertex colour.
    void AddTriangles(int node, const std::vector<int>& materials, std::optional<glm::vec4> vertexColor = {});
    void AddClip(const std::string& name, const std::vector<Channel>& channels);

    bool Write(const std::filesystem::path& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Rotation about an axis, in degrees, as glTF's (x, y, z, w) key value.
glm::vec4 RotationKey(float degrees, glm::vec3 axis);

}  // namespace quill::testing
