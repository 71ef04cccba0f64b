// Small helpers of the in-memory glTF description.
#include "model_gen/asset.h"

#include <algorithm>
#include <utility>

namespace quill::model_gen {

// Appends to and searches the vectors of an asset. The Add methods return the index of the new
// entry, and those indices are how parts refer to each other, as in Node::parent or
// Material::image, so reordering a vector breaks the links. Length reads only the last key of each
// channel and so relies on ascending times; with no keys it is 0.
float Animation::Length() const {
    float length = 0.0f;
    for (const auto& channel : channels) {
        if (!channel.times.empty()) length = std::max(length, channel.times.back());
    }
    return length;
}

int Asset::AddNode(std::string name, int parent, const glm::vec3& translation) {
    Node node;
    node.name = std::move(name);
    node.parent = parent;
    node.translation = translation;
    nodes.push_back(std::move(node));
    return int(nodes.size()) - 1;
}

int Asset::AddMaterial(Material material) {
    materials.push_back(std::move(material));
    return int(materials.size()) - 1;
}

int Asset::AddImage(Image image) {
    images.push_back(std::move(image));
    return int(images.size()) - 1;
}

// Scans from the front, so with duplicate names the node added first wins.
int Asset::FindNode(const std::string& name) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) return int(i);
    }
    return -1;
}

int Asset::FindMaterial(const std::string& name) const {
    for (size_t i = 0; i < materials.size(); ++i) {
        if (materials[i].name == name) return int(i);
    }
    return -1;
}

size_t Asset::TriangleCount() const {
    size_t count = 0;
    for (const auto& node : nodes) {
        for (const auto& primitive : node.primitives) count += primitive.mesh.TriangleCount();
    }
    return count;
}

}  // namespace quill::model_gen
