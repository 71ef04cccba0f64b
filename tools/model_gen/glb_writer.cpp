// Builds a tinygltf model from an asset and writes it as one binary glTF stream.
#include "model_gen/glb_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>

#include <tiny_gltf.h>

#include "model_gen/png_encoder.h"

namespace quill::model_gen {

namespace {

// Converts an asset into a tinygltf model and serialises it as binary glTF. All binary data goes
// into buffer 0: the builder appends each block as a view and describes typed blocks with
// accessors, and everything refers to them by index. WriteGlb adds images, materials and nodes
// with their meshes, then the animations. Keyframes take a detour through pools that collect and
// share equal arrays, so the pools must be finished after the last animation and before the model
// is written; until then their accessors have no view.
class ModelBuilder {
public:
    // Creates buffer 0, which AddView appends to. The model is held by reference and must outlive
    // the builder.
    explicit ModelBuilder(tinygltf::Model& model) : model_(model) { model_.buffers.emplace_back(); }

    // Appends raw bytes as a buffer view aligned to 4 bytes.
    int AddView(const void* data, size_t size, int target) {
        // The padding lies between views and belongs to none: after 5 bytes, three zeros follow
        // and the next view starts at offset 8. That alignment suits both floats and 32-bit
        // indices.
        auto& bytes = model_.buffers[0].data;
        while (bytes.size() % 4 != 0) bytes.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = bytes.size();
        view.byteLength = size;
        view.target = target;
        const auto* begin = static_cast<const uint8_t*>(data);
        // The bytes are copied, so callers may pass temporaries such as the narrowed indices or an
        // encoded picture.
        bytes.insert(bytes.end(), begin, begin + size);
        model_.bufferViews.push_back(view);
        return int(model_.bufferViews.size()) - 1;
    }

    // Stores `count` elements of N tightly packed floats and returns the accessor's index. The
    // `type` has to agree with N, as nothing here checks it. Bounds are computed per component;
    // glTF demands them for vertex positions.
    template <int N>
    int AddFloats(const float* data, size_t count, int type, int target, bool withBounds) {
        tinygltf::Accessor accessor;
        accessor.bufferView = AddView(data, count * N * sizeof(float), target);
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        accessor.count = count;
        accessor.type = type;
        if (withBounds) {
            std::vector<double> lo(N, std::numeric_limits<double>::max());
            std::vector<double> hi(N, std::numeric_limits<double>::lowest());
            for (size_t i = 0; i < count; ++i) {
                for (int c = 0; c < N; ++c) {
                    lo[c] = std::min(lo[c], double(data[i * N + c]));
                    hi[c] = std::max(hi[c], double(data[i * N + c]));
                }
            }
            accessor.minValues = lo;
            accessor.maxValues = hi;
        }
        model_.accessors.push_back(accessor);
        return int(model_.accessors.size()) - 1;
    }

    int AddIndices(const std::vector<uint32_t>& indices, size_t vertexCount) {
        tinygltf::Accessor accessor;
        // With 65535 vertices the highest index is 65534, which keeps 65535 free: glTF reserves
        // the largest value of an index type for primitive restart. Larger meshes take four bytes
        // per index instead of two.
        if (vertexCount <= 65535) {
            std::vector<uint16_t> narrow(indices.begin(), indices.end());
            accessor.bufferView =
                AddView(narrow.data(), narrow.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        } else {
            accessor.bufferView =
                AddView(indices.data(), indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        }
        accessor.count = indices.size();
        accessor.type = TINYGLTF_TYPE_SCALAR;
        model_.accessors.push_back(accessor);
        return int(model_.accessors.size()) - 1;
    }

private:
    tinygltf::Model& model_;
};

// Colours are authored as display (sRGB) values; glTF stores base colour factors and vertex colours as
// linear.
float ToLinear(float srgb) {
    // The sRGB transfer curve, with its straight segment near black: 0.5 becomes about 0.214.
    return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f);
}
// Alpha is coverage rather than a colour, so it stays as it is.
glm::vec4 ToLinear(const glm::vec4& c) {
    return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a};
}

std::vector<double> ToDoubles(std::initializer_list<float> values) {
    return {values.begin(), values.end()};
}

// Turns a node's primitives into one mesh and links it to `out`. Normals, colours and texture
// coordinates are optional: an array is written only if it has one entry per position, and
// otherwise it is left out without an error.
void AddMesh(ModelBuilder& builder, tinygltf::Model& model, const Node& node, tinygltf::Node& out) {
    tinygltf::Mesh mesh;
    mesh.name = node.name;
    for (const auto& primitive : node.primitives) {
        const Mesh& m = primitive.mesh;
        // glTF accessors cannot be empty, so a primitive without triangles is left out.
        if (m.indices.empty()) continue;
        tinygltf::Primitive p;
        p.mode = TINYGLTF_MODE_TRIANGLES;
        p.material = primitive.material;
        p.attributes["POSITION"] = builder.AddFloats<3>(
            &m.positions[0].x, m.positions.size(), TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
        if (m.normals.size() == m.positions.size()) {
            p.attributes["NORMAL"] = builder.AddFloats<3>(
                &m.normals[0].x, m.normals.size(), TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        }
        if (m.colors.size() == m.positions.size()) {
            // Converted into a copy because the asset keeps its display colours; AddFloats copies
            // the result before the vector goes away.
            std::vector<glm::vec4> linear;
            linear.reserve(m.colors.size());
            for (const glm::vec4& c : m.colors) linear.push_back(ToLinear(c));
            p.attributes["COLOR_0"] = builder.AddFloats<4>(&linear[0].x, linear.size(), TINYGLTF_TYPE_VEC4,
                                                           TINYGLTF_TARGET_ARRAY_BUFFER, false);
        }
        if (m.uvs.size() == m.positions.size()) {
            p.attributes["TEXCOORD_0"] = builder.AddFloats<2>(&m.uvs[0].x, m.uvs.size(), TINYGLTF_TYPE_VEC2,
                                                              TINYGLTF_TARGET_ARRAY_BUFFER, false);
        }
        p.indices = builder.AddIndices(m.indices, m.positions.size());
        mesh.primitives.push_back(p);
    }
    // A glTF mesh needs at least one primitive, so joints and attachment points stay plain nodes
    // without a mesh.
    if (mesh.primitives.empty()) return;
    model.meshes.push_back(mesh);
    out.mesh = int(model.meshes.size()) - 1;
}

// Keyframe data of every clip packed into one buffer view per kind (key times, translations, rotations,
// scales), each channel an accessor at its offset. Identical arrays are stored once and shared: most channels
// hold a pose still, and clips of one length share their key times. Fewer views and accessors make the JSON
// the game parses at start-up several times smaller.
class KeyframePool {
public:
    KeyframePool(int components, int type, bool withBounds)
        : components_(components), type_(type), withBounds_(withBounds) {}

    // The accessor of `floats` (count * components values), added on first use.
    int Accessor(tinygltf::Model& model, const std::vector<float>& floats) {
        // The raw bytes are the key, so only bit-identical arrays are shared: 0.0 and -0.0 count
        // as different, and nearly equal values are stored separately.
        std::string key(reinterpret_cast<const char*>(floats.data()), floats.size() * sizeof(float));
        if (auto found = accessors_.find(key); found != accessors_.end()) return found->second;
        tinygltf::Accessor accessor;
        // The offset counts from the start of this pool's own view, so it is already final
        // although the view does not exist yet.
        accessor.byteOffset = data_.size() * sizeof(float);
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        accessor.count = floats.size() / size_t(components_);
        accessor.type = type_;
        if (withBounds_) {
            // One minimum and maximum over all floats is right only for single-component data,
            // which is why only the time pool asks for bounds. The array must not be empty;
            // AddAnimation rejects channels without keys.
            accessor.minValues = {*std::min_element(floats.begin(), floats.end())};
            accessor.maxValues = {*std::max_element(floats.begin(), floats.end())};
        }
        data_.insert(data_.end(), floats.begin(), floats.end());
        model.accessors.push_back(accessor);
        const int index = int(model.accessors.size()) - 1;
        members_.push_back(index);
        accessors_.emplace(std::move(key), index);
        return index;
    }

    // Writes the pool as one buffer view and points its accessors at it.
    void Finish(ModelBuilder& builder, tinygltf::Model& model) const {
        // A pool nobody used leaves no empty view behind.
        if (data_.empty()) return;
        // Target 0 means no GPU binding, as keyframes are neither vertices nor indices.
        const int view = builder.AddView(data_.data(), data_.size() * sizeof(float), 0);
        for (int index : members_) model.accessors[size_t(index)].bufferView = view;
    }

private:
    int components_;
    int type_;
    bool withBounds_;
    std::vector<float> data_;
    std::vector<int> members_;
    std::map<std::string, int> accessors_;  // by the bytes they hold
};

// One set serves all animations of a file, so arrays are shared across clips as well as within
// one. The kinds are kept apart because their accessors differ in type and component count.
struct KeyframePools {
    KeyframePool times{1, TINYGLTF_TYPE_SCALAR, true};  // animation inputs need their bounds
    KeyframePool translations{3, TINYGLTF_TYPE_VEC3, false};
    KeyframePool rotations{4, TINYGLTF_TYPE_VEC4, false};
    KeyframePool scales{3, TINYGLTF_TYPE_VEC3, false};

    void Finish(ModelBuilder& builder, tinygltf::Model& model) const {
        for (const KeyframePool* pool : {&times, &translations, &rotations, &scales})
            pool->Finish(builder, model);
    }
};

void AddAnimation(KeyframePools& pools, tinygltf::Model& model, const Animation& animation) {
    tinygltf::Animation out;
    out.name = animation.name;
    std::vector<float> values;
    // The pools give equal arrays the same accessor, so comparing indices is enough. Two joints
    // holding the same rotation over the same times end up as two channels on one sampler.
    // Translations and scales come from different pools and therefore never share one.
    std::map<std::tuple<int, int, bool>, int> samplers;  // channels holding the same keys share a sampler
    for (const auto& channel : animation.channels) {
        // Checked before this channel reaches the pools; each time must have exactly one value.
        if (channel.times.empty() || channel.times.size() != channel.values.size()) {
            throw std::invalid_argument("animation '" + animation.name +
                                        "' has a channel without matching keys");
        }
        values.clear();
        const char* path = "rotation";
        KeyframePool* pool = &pools.rotations;
        if (channel.path == ChannelPath::Rotation) {
            for (const auto& v : channel.values) values.insert(values.end(), {v.x, v.y, v.z, v.w});
        } else {
            // The fourth component is only meaningful for rotations and is dropped here, to match
            // the three-component pools.
            for (const auto& v : channel.values) values.insert(values.end(), {v.x, v.y, v.z});
            const bool translation = channel.path == ChannelPath::Translation;
            path = translation ? "translation" : "scale";
            pool = translation ? &pools.translations : &pools.scales;
        }
        const int input = pools.times.Accessor(model, channel.times);
        const int output = pool->Accessor(model, values);
        // The current sampler count is the index the new sampler will get, so it has to be pushed
        // right below whenever the entry was added.
        auto [found, added] = samplers.try_emplace({input, output, channel.step}, int(out.samplers.size()));
        if (added) {
            tinygltf::AnimationSampler sampler;
            sampler.input = input;
            sampler.output = output;
            sampler.interpolation = channel.step ? "STEP" : "LINEAR";
            out.samplers.push_back(sampler);
        }
        tinygltf::AnimationChannel target;
        target.sampler = found->second;
        target.target_node = channel.node;
        target.target_path = path;
        out.channels.push_back(target);
    }
    model.animations.push_back(out);
}

}  // namespace

// Returns the whole file in memory. Throws if a node comes before its parent, if a channel's times
// and values do not match, or if tinygltf fails to write.
std::vector<uint8_t> WriteGlb(const Asset& asset) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "quill_model_gen";
    ModelBuilder builder(model);

    for (const auto& image : asset.images) {
        const std::vector<uint8_t> png = EncodePng(image);
        tinygltf::Image out;
        out.name = image.name;
        out.mimeType = "image/png";
        out.bufferView = builder.AddView(png.data(), png.size(), 0);
        model.images.push_back(out);
        // Exactly one texture follows each image, so texture and image indices are equal; the
        // materials below rely on this when they use their image index as a texture index.
        tinygltf::Texture texture;
        texture.name = image.name;
        texture.sampler = 0;
        texture.source = int(model.images.size()) - 1;
        model.textures.push_back(texture);
    }
    // All textures name sampler 0, so a single shared one is enough, and it is needed only if
    // there are pictures.
    if (!asset.images.empty()) {
        tinygltf::Sampler sampler;
        sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
        sampler.wrapS = TINYGLTF_TEXTURE_WRAP_REPEAT;
        sampler.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
        model.samplers.push_back(sampler);
    }

    for (const auto& material : asset.materials) {
        tinygltf::Material out;
        out.name = material.name;
        const glm::vec4 c = ToLinear(material.baseColor);
        out.pbrMetallicRoughness.baseColorFactor = ToDoubles({c.r, c.g, c.b, c.a});
        out.pbrMetallicRoughness.metallicFactor = material.metallic;
        out.pbrMetallicRoughness.roughnessFactor = material.roughness;
        // A negative image leaves the texture unset, so the material shows its base colour factor
        // alone.
        if (material.image >= 0) out.pbrMetallicRoughness.baseColorTexture.index = material.image;
        out.doubleSided = material.doubleSided;
        model.materials.push_back(out);
    }

    tinygltf::Scene scene;
    scene.name = "Scene";
    // Sized up front so that `out` stays valid and a node's index in the model equals its index in
    // the asset, which animation channels and parents use.
    model.nodes.resize(asset.nodes.size());
    for (size_t i = 0; i < asset.nodes.size(); ++i) {
        const Node& node = asset.nodes[i];
        tinygltf::Node& out = model.nodes[i];
        out.name = node.name;
        // Translation, rotation and scale are written only where they differ from glTF's defaults,
        // which keeps the JSON short.
        if (node.translation != glm::vec3(0.0f)) {
            out.translation = ToDoubles({node.translation.x, node.translation.y, node.translation.z});
        }
        if (node.rotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
            const glm::quat& q = node.rotation;
            // glTF wants x, y, z, w, whereas the glm constructor above takes w first.
            out.rotation = ToDoubles({q.x, q.y, q.z, q.w});
        }
        if (node.scale != glm::vec3(1.0f)) out.scale = ToDoubles({node.scale.x, node.scale.y, node.scale.z});
        AddMesh(builder, model, node, out);
        if (node.parent < 0) {
            scene.nodes.push_back(int(i));
        } else {
            // Parents must have a lower index than their children. This also keeps the parent
            // index in range and makes cycles impossible.
            if (size_t(node.parent) >= i)
                throw std::invalid_argument("node '" + node.name + "' precedes its parent");
            model.nodes[size_t(node.parent)].children.push_back(int(i));
        }
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    KeyframePools pools;
    for (const auto& animation : asset.animations) AddAnimation(pools, model, animation);
    // Has to run after the last animation, since each pool is copied into the buffer as one block,
    // and before the model is written.
    pools.Finish(builder, model);

    model.buffers[0].name = "data";
    std::ostringstream stream;
    tinygltf::TinyGLTF gltf;
    // The two flags ask for compact JSON and the binary container.
    if (!gltf.WriteGltfSceneToStream(&model, stream, false, true)) {
        throw std::runtime_error("tinygltf could not write the model");
    }
    const std::string bytes = stream.str();
    return {bytes.begin(), bytes.end()};
}

// Replaces an existing file.
void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    // Checked after closing, so a failed open, a short write and an error while flushing the last
    // bytes all end up here.
    if (!out) throw std::runtime_error("could not write " + path.string());
}

}  // namespace quill::model_gen
