// Small glTF binaries written with tinygltf.
#include "platform/render/gltf_writer.h"

#include <tiny_gltf.h>

#include <cstring>
#include <glm/geometric.hpp>

namespace quill::testing {

// Collects a glTF model in memory through the Add calls and writes it out as one binary file.
// Vertex data, indices and animation keys all go through AddAccessor into a single shared buffer,
// and the other parts refer to them by index. An index is a position in one of the model's lists,
// so entries are only appended, never removed or reordered. Write works on a copy and leaves the
// collected model as it was.
struct GltfWriter::Impl {
    tinygltf::Model model;

    // AddAccessor uses buffers[0] and AddNode uses scenes[0] without creating them, so both must
    // exist from the start.
    Impl() {
        model.asset.version = "2.0";
        model.asset.generator = "quill tests";
        model.buffers.emplace_back();
        model.scenes.emplace_back();
        model.defaultScene = 0;
    }

    // Appends raw data as a buffer view and an accessor over it.
    int AddAccessor(const void* data, size_t bytes, size_t count, int type, int componentType,
                    int target = 0) {
        // glTF wants data aligned to its component size, so the buffer is padded to a multiple of
        // four first. Three 16-bit indices take 6 bytes, for example, and the next block then
        // starts after two zero bytes.
        auto& buffer = model.buffers[0].data;
        while (buffer.size() % 4 != 0) buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        // Read after the padding and before the insert below, as the buffer's size is the start of
        // the new block only at this point.
        view.byteOffset = buffer.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), p, p + bytes);
        model.bufferViews.push_back(view);
        tinygltf::Accessor accessor;
        accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
        accessor.count = count;
        accessor.type = type;
        accessor.componentType = componentType;
        model.accessors.push_back(accessor);
        return static_cast<int>(model.accessors.size()) - 1;
    }

    // Takes the values flattened, so their number must be a multiple of components: six floats
    // with two components make three elements. Also records the smallest and largest value per
    // component, which glTF requires for positions and key times.
    int AddFloats(const std::vector<float>& values, int components, int target = 0) {
        int type = components == 1   ? TINYGLTF_TYPE_SCALAR
                   : components == 2 ? TINYGLTF_TYPE_VEC2
                   : components == 3 ? TINYGLTF_TYPE_VEC3
                                     : TINYGLTF_TYPE_VEC4;
        size_t count = values.size() / static_cast<size_t>(components);
        int index = AddAccessor(values.data(), values.size() * sizeof(float), count, type,
                                TINYGLTF_COMPONENT_TYPE_FLOAT, target);
        // Fetched only after AddAccessor has appended, since growing the list can move its
        // elements.
        auto& a = model.accessors[static_cast<size_t>(index)];
        // The starting limits are the wrong way round so that the first value replaces both. The
        // triangle's positions end with a minimum of (0, 0, 0) and a maximum of (1, 1, 0).
        a.minValues.assign(static_cast<size_t>(components), 1e30);
        a.maxValues.assign(static_cast<size_t>(components), -1e30);
        for (size_t i = 0; i < values.size(); ++i) {
            size_t c = i % static_cast<size_t>(components);
            a.minValues[c] = std::min(a.minValues[c], static_cast<double>(values[i]));
            a.maxValues[c] = std::max(a.maxValues[c], static_cast<double>(values[i]));
        }
        return index;
    }
};

GltfWriter::GltfWriter() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because the unique_ptr needs the full type to delete it.
GltfWriter::~GltfWriter() = default;

int GltfWriter::AddNode(const std::string& name, int parent, glm::vec3 translation, glm::quat rotation,
                        glm::vec3 scale) {
    tinygltf::Model& m = impl_->model;
    tinygltf::Node node;
    node.name = name;
    node.translation = {translation.x, translation.y, translation.z};
    // glTF stores quaternions as x, y, z, w, so w goes last whatever order glm's constructor uses.
    node.rotation = {rotation.x, rotation.y, rotation.z, rotation.w};
    node.scale = {scale.x, scale.y, scale.z};
    m.nodes.push_back(node);
    int index = static_cast<int>(m.nodes.size()) - 1;
    // A negative parent makes the node a root of the scene. Otherwise it must be an index returned
    // by an earlier call, as the parent's child list is changed at once.
    if (parent < 0) {
        m.scenes[0].nodes.push_back(index);
    } else {
        m.nodes[static_cast<size_t>(parent)].children.push_back(index);
    }
    return index;
}

int GltfWriter::AddMatrixNode(const std::string& name, int parent, const glm::mat4& matrix) {
    int index = AddNode(name, parent);
    tinygltf::Node& node = impl_->model.nodes[static_cast<size_t>(index)];
    // A glTF node has either a matrix or separate translation, rotation and scale, so the values
    // AddNode filled in are removed.
    node.translation.clear();
    node.rotation.clear();
    node.scale.clear();
    // Both glm and glTF store matrices by column, so the translation ends up in elements 12 to 14.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) node.matrix.push_back(matrix[c][r]);
    }
    return index;
}

int GltfWriter::AddMaterial(const std::string& name, glm::vec4 linearColor, bool blend) {
    tinygltf::Material material;
    material.name = name;
    material.pbrMetallicRoughness.baseColorFactor = {linearColor.r, linearColor.g, linearColor.b,
                                                     linearColor.a};
    if (blend) material.alphaMode = "BLEND";
    impl_->model.materials.push_back(material);
    return static_cast<int>(impl_->model.materials.size()) - 1;
}

// Links material to texture to image by index. The pixels are plain RGBA bytes, width * height * 4
// of them.
int GltfWriter::AddTexturedMaterial(const std::string& name, int width, int height,
                                    std::vector<uint8_t> rgba) {
    tinygltf::Model& m = impl_->model;
    tinygltf::Image image;
    image.name = name;
    image.width = width;
    image.height = height;
    image.component = 4;
    image.bits = 8;
    image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image.image = std::move(rgba);
    // PNG is lossless, so a reader gets back the very bytes passed in.
    image.mimeType = "image/png";
    m.images.push_back(image);
    tinygltf::Texture texture;
    texture.source = static_cast<int>(m.images.size()) - 1;
    m.textures.push_back(texture);
    // The base colour factor multiplies the texture, so white leaves the pixels as they are.
    int material = AddMaterial(name, glm::vec4(1.0f));
    m.materials[static_cast<size_t>(material)].pbrMetallicRoughness.baseColorTexture.index =
        static_cast<int>(m.textures.size()) - 1;
    return material;
}

void GltfWriter::AddTriangles(int node, const std::vector<int>& materials,
                              std::optional<glm::vec4> vertexColor) {
    tinygltf::Model& m = impl_->model;
    tinygltf::Mesh mesh;
    mesh.name = m.nodes[static_cast<size_t>(node)].name + "Mesh";
    // Each material gets its own primitive with its own copy of the same triangle, since a glTF
    // primitive holds just one material.
    for (int material : materials) {
        tinygltf::Primitive p;
        p.mode = TINYGLTF_MODE_TRIANGLES;
        p.material = material;
        // Counter-clockwise seen from +z, the side the normals below point to.
        p.attributes["POSITION"] =
            impl_->AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, 3, TINYGLTF_TARGET_ARRAY_BUFFER);
        p.attributes["NORMAL"] =
            impl_->AddFloats({0, 0, 1, 0, 0, 1, 0, 0, 1}, 3, TINYGLTF_TARGET_ARRAY_BUFFER);
        p.attributes["TEXCOORD_0"] = impl_->AddFloats({0, 0, 1, 0, 0, 1}, 2, TINYGLTF_TARGET_ARRAY_BUFFER);
        if (vertexColor) {
            std::vector<float> colors;
            // One colour serves all three corners, but the attribute needs an entry per vertex.
            for (int i = 0; i < 3; ++i)
                colors.insert(colors.end(), {vertexColor->r, vertexColor->g, vertexColor->b, vertexColor->a});
            p.attributes["COLOR_0"] = impl_->AddFloats(colors, 4, TINYGLTF_TARGET_ARRAY_BUFFER);
        }
        const uint16_t indices[3] = {0, 1, 2};
        p.indices =
            impl_->AddAccessor(indices, sizeof indices, 3, TINYGLTF_TYPE_SCALAR,
                               TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        mesh.primitives.push_back(p);
    }
    m.meshes.push_back(mesh);
    // A node holds one mesh, so a second call for the same node replaces the first. Put all its
    // materials in one call.
    m.nodes[static_cast<size_t>(node)].mesh = static_cast<int>(m.meshes.size()) - 1;
}

void GltfWriter::AddClip(const std::string& name, const std::vector<Channel>& channels) {
    tinygltf::Animation animation;
    animation.name = name;
    for (const Channel& c : channels) {
        tinygltf::AnimationSampler sampler;
        sampler.interpolation = c.interpolation;
        sampler.input = impl_->AddFloats(c.times, 1);
        // Rotations keep all four components; translations and scales drop the fourth. Two
        // translation keys thus give six floats and a count of 2, matching the two key times.
        const int components = c.path == "rotation" ? 4 : 3;
        std::vector<float> values;
        for (const glm::vec4& v : c.values) {
            for (int i = 0; i < components; ++i) values.push_back(v[i]);
        }
        sampler.output = impl_->AddFloats(values, components);
        animation.samplers.push_back(sampler);
        tinygltf::AnimationChannel channel;
        // Sampler indices count within this animation, not across the model.
        channel.sampler = static_cast<int>(animation.samplers.size()) - 1;
        channel.target_node = c.node;
        channel.target_path = c.path;
        animation.channels.push_back(channel);
    }
    impl_->model.animations.push_back(animation);
}

bool GltfWriter::Write(const std::filesystem::path& path) const {
    tinygltf::TinyGLTF gltf;
    tinygltf::Model copy = impl_->model;                     // the writer may rewrite image entries
    if (copy.buffers[0].data.empty()) copy.buffers.clear();  // a GLB may not carry an empty BIN chunk
    // The flags embed images and buffers, turn pretty printing off and choose the binary form, so
    // the result is a single file with nothing beside it. Returns false if writing fails.
    return gltf.WriteGltfSceneToFile(&copy, path.string(), true, true, false, true);
}

// Packs the quaternion in glTF order for use as a key value: 90 degrees about +y gives about (0,
// 0.707, 0, 0.707). The axis may have any length but zero, as it is normalised first.
glm::vec4 RotationKey(float degrees, glm::vec3 axis) {
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    return {q.x, q.y, q.z, q.w};
}

}  // namespace quill::testing
