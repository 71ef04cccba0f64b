// glTF loading with tinygltf: nodes, meshes, materials and clips, mirrored into the engine's left-handed
// axes.
#include "platform/render/gltf_model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <map>
#include <mutex>
#include <unordered_map>

#include "build_config.h"
#include "platform/anim/clip_player.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill::platform {
namespace {

// Encodes one linear channel with the sRGB curve: a straight line near black, a power curve above
// it. The clamp comes first so that a factor outside 0..1 stays in range and pow gets no negative
// base. For example, 0.5 becomes about 0.735.
float LinearToDisplay(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Alpha is coverage and not light, so it is clamped but not put through the curve.
glm::vec4 LinearToDisplay(const glm::vec4& c) {
    return {LinearToDisplay(c.r), LinearToDisplay(c.g), LinearToDisplay(c.b), std::clamp(c.a, 0.0f, 1.0f)};
}

// Serves positions, normals and translations. Scales must not go through it: negating an axis
// leaves the stretch along that axis as it was.
glm::vec3 Mirror(const glm::vec3& v) {
    return {-v.x, v.y, v.z};
}
// The same rotation seen in the mirrored axes: the axis (x, y, z) becomes (x, -y, -z) after the mirror
// (-x, y, z) and the flip of handedness.
glm::quat Mirror(const glm::quat& q) {
    // The glm constructor takes w first. A turn about x comes out unchanged, while a quarter turn
    // about y (w 0.707, y 0.707) becomes y -0.707, the opposite way round.
    return {q.w, q.x, -q.y, -q.z};
}

// Reads an accessor's elements as floats, with normalized integers mapped to 0..1 (or -1..1).
class AccessorReader {
public:
    // Makes all the range checks once, so that Component and Index can read without any. On a
    // failure it writes `error`, which must not be null, and leaves ok_ false; callers must test
    // Ok() before they use the reader, and keep i below Count().
    AccessorReader(const tinygltf::Model& model, int index, std::string* error) {
        if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
            *error = "an accessor index is out of range";
            return;
        }
        const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
        // Sparse accessors keep some of their values apart from the main block, so reading that
        // block alone would give wrong elements.
        if (a.sparse.isSparse) {
            *error = "sparse accessors are not supported";
            return;
        }
        count_ = a.count;
        components_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        componentType_ = a.componentType;
        normalized_ = a.normalized;
        componentSize_ = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        // Vec fills a vec4, so a type with more than four components, such as a 4x4 matrix, has to
        // stop here.
        if (components_ <= 0 || components_ > 4 || componentSize_ <= 0) {
            *error = "an accessor has an unsupported type";
            return;
        }
        // data_ stays null, which the read methods answer with zeros. count_ is already set, so
        // callers still see the full number of elements.
        if (a.bufferView < 0) {  // all zeros by definition
            ok_ = true;
            return;
        }
        if (a.bufferView >= static_cast<int>(model.bufferViews.size())) {
            *error = "a buffer view index is out of range";
            return;
        }
        const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
            *error = "a buffer index is out of range";
            return;
        }
        const auto& buffer = model.buffers[static_cast<size_t>(view.buffer)].data;
        // This is the view's own stride, or the packed element size when the view names none.
        int stride = a.ByteStride(view);
        if (stride <= 0) {
            *error = "an accessor has a bad stride";
            return;
        }
        stride_ = static_cast<size_t>(stride);
        size_t start = view.byteOffset + a.byteOffset;
        size_t element = static_cast<size_t>(components_ * componentSize_);
        // The last element needs only its own bytes, not a whole stride: three 12-byte positions
        // at stride 32 end at 2 * 32 + 12 = 76, not 96. With no elements, count_ - 1 would wrap
        // round, so the end is then the start.
        size_t end = count_ == 0 ? start : start + stride_ * (count_ - 1) + element;
        // Both limits count: the view may be shorter than the buffer, and the view itself may
        // claim more than the buffer holds.
        if (end > buffer.size() || end > view.byteOffset + view.byteLength) {
            *error = "an accessor reads past its buffer";
            return;
        }
        // Points into the model's own buffer without a copy, so the model must outlive the reader.
        data_ = buffer.data() + start;
        ok_ = true;
    }

    bool Ok() const { return ok_; }
    size_t Count() const { return count_; }
    int Components() const { return components_; }

    // Reads component `c` of element `i` as a float. Neither argument is checked here; the
    // constructor has only proved that elements below Count() lie inside the buffer.
    float Component(size_t i, int c) const {
        if (!data_) return 0.0f;
        const unsigned char* p = data_ + i * stride_ + static_cast<size_t>(c * componentSize_);
        switch (componentType_) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return Load<float>(p);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
                float v = Load<uint8_t>(p);
                return normalized_ ? v / 255.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                float v = Load<int8_t>(p);
                // The signed range has one more step below zero than above it: -128 / 127 is about
                // -1.008, so it is held at -1, the same as -127.
                return normalized_ ? std::max(v / 127.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                float v = Load<uint16_t>(p);
                return normalized_ ? v / 65535.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                float v = Load<int16_t>(p);
                return normalized_ ? std::max(v / 32767.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                return static_cast<float>(Load<uint32_t>(p));
            case TINYGLTF_COMPONENT_TYPE_INT:
                return static_cast<float>(Load<int32_t>(p));
            default:
                return 0.0f;
        }
    }

    // Components the accessor lacks keep the value from `fallback`. An RGB colour read with a
    // fallback of ones thus gets alpha 1, where the default would give 0.
    glm::vec4 Vec(size_t i, glm::vec4 fallback = glm::vec4(0.0f)) const {
        glm::vec4 v = fallback;
        for (int c = 0; c < components_; ++c) v[c] = Component(i, c);
        return v;
    }

    // Integer indices, read exactly (floats could not hold every 32-bit index).
    uint32_t Index(size_t i) const {
        if (!data_) return 0;
        const unsigned char* p = data_ + i * stride_;
        switch (componentType_) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return Load<uint8_t>(p);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return Load<uint16_t>(p);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                return Load<uint32_t>(p);
            default:
                // Component types not meant for indices go through the float path, which is exact
                // only up to 2^24.
                return static_cast<uint32_t>(Component(i, 0));
        }
    }

private:
    // The bytes may sit at an address that is not aligned for T, so they are copied out and not
    // read through a cast pointer.
    template <typename T>
    static T Load(const unsigned char* p) {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    // May be null while ok_ is true: the accessor is then valid and reads as zeros.
    const unsigned char* data_ = nullptr;
    size_t count_ = 0;
    // Bytes from the start of one element to the start of the next; larger than the element when
    // attributes are interleaved.
    size_t stride_ = 0;
    int components_ = 0;
    int componentType_ = 0;
    int componentSize_ = 0;
    bool normalized_ = false;
    bool ok_ = false;
};

// Fills one ModelAsset from one parsed model. It holds references to both, so they must outlive
// it, and it appends to the asset's lists, so one Loader serves one Run. Its maps let materials
// share textures, nodes share meshes and channels share key times.
class Loader {
public:
    Loader(const tinygltf::Model& model, ModelAsset& asset) : model_(model), asset_(asset) {}

    // The order matters: nodes pick their materials by index from the finished list, and clips
    // look up the names of finished nodes. After a failure the asset is half filled and must be
    // thrown away.
    bool Run(std::string* error) {
        LoadMaterials();
        if (!LoadNodes(error)) return false;
        return LoadClips(error);
    }

private:
    // Returns null when there is no usable image; the model still loads, and the material is left
    // without a texture. The cache goes by texture and not by image, because two textures may show
    // one image through samplers with different filters.
    std::shared_ptr<Texture> TextureAt(int textureIndex) {
        if (textureIndex < 0 || textureIndex >= static_cast<int>(model_.textures.size())) return nullptr;
        const tinygltf::Texture& t = model_.textures[static_cast<size_t>(textureIndex)];
        if (t.source < 0 || t.source >= static_cast<int>(model_.images.size())) return nullptr;
        // This adds an empty entry when there is none. A failure below leaves it empty, so the
        // next material that names the texture tries again and warns again.
        auto& cached = textures_[textureIndex];
        if (cached) return cached;
        const tinygltf::Image& image = model_.images[static_cast<size_t>(t.source)];
        if (image.width <= 0 || image.height <= 0 || image.component <= 0 || image.image.empty()) {
            log::Warn("Model '{}': image {} has no pixels", asset_.name, t.source);
            return nullptr;
        }
        auto texture = std::make_shared<Texture>();
        texture->name = image.name.empty() ? image.uri : image.name;
        texture->width = image.width;
        texture->height = image.height;
        const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
        const size_t channels = static_cast<size_t>(image.component);
        const size_t bytesPerChannel = image.bits == 16 ? 2 : 1;
        // Checked before the copy, since the loop below works out its offsets from the size and
        // channel count alone.
        if (image.image.size() < pixels * channels * bytesPerChannel) {
            log::Warn("Model '{}': image {} is truncated", asset_.name, t.source);
            return nullptr;
        }
        texture->rgba.resize(pixels * 4);
        for (size_t p = 0; p < pixels; ++p) {
            // Starts as opaque black, so an image without an alpha channel ends with alpha 255.
            uint8_t px[4] = {0, 0, 0, 255};
            for (size_t c = 0; c < channels && c < 4; ++c) {
                // 16-bit channels are little-endian: the high byte is enough for display.
                size_t at = (p * channels + c) * bytesPerChannel + (bytesPerChannel - 1);
                // For pixel 2, channel 1 of a 16-bit RGBA image, `at` is (2 * 4 + 1) * 2 + 1 = 19,
                // the second byte of the value stored in bytes 18 and 19.
                px[c] = image.image[at];
            }
            if (channels <= 2) {  // grey (and alpha)
                // In a two-channel image px[1] holds the alpha, so it must be saved before the
                // grey is spread over it: (200, 128) becomes (200, 200, 200, 128).
                uint8_t alpha = channels == 2 ? px[1] : 255;
                px[1] = px[2] = px[0];
                px[3] = alpha;
            }
            std::copy_n(px, 4, texture->rgba.begin() + static_cast<std::ptrdiff_t>(p * 4));
        }
        if (t.sampler >= 0 && t.sampler < static_cast<int>(model_.samplers.size())) {
            // Only an explicit nearest filter turns smoothing off; a sampler that names no filter
            // counts as smooth. Without a sampler the texture keeps its default.
            texture->smooth =
                model_.samplers[static_cast<size_t>(t.sampler)].magFilter != TINYGLTF_TEXTURE_FILTER_NEAREST;
        }
        cached = texture;
        return texture;
    }

    // Adds exactly one entry for each glTF material, even when its texture fails, so that a
    // material's index in the asset equals its index in the file. MaterialAt relies on this.
    void LoadMaterials() {
        for (const tinygltf::Material& m : model_.materials) {
            auto material = std::make_shared<Material>();
            material->name = m.name;
            const auto& f = m.pbrMetallicRoughness.baseColorFactor;
            glm::vec4 linear(1.0f);
            for (size_t i = 0; i < 4 && i < f.size(); ++i)
                linear[static_cast<int>(i)] = static_cast<float>(f[i]);
            // glTF gives the factor in linear light, while the material keeps display values.
            glm::vec4 c = LinearToDisplay(linear);
            material->baseColor = {c.r, c.g, c.b, c.a};
            material->texture = TextureAt(m.pbrMetallicRoughness.baseColorTexture.index);
            // Only BLEND sets this; a material with the MASK mode is not marked transparent.
            material->transparent = m.alphaMode == "BLEND";
            material->unlit = m.extensions.count("KHR_materials_unlit") > 0;
            asset_.materials.push_back(std::move(material));
        }
    }

    // A primitive without a material has index -1 and gets a white one, made on first need and
    // then shared. It is not in asset_.materials, so FindMaterial does not find it.
    std::shared_ptr<Material> MaterialAt(int index) {
        if (index >= 0 && index < static_cast<int>(asset_.materials.size())) {
            return asset_.materials[static_cast<size_t>(index)];
        }
        if (!defaultMaterial_) defaultMaterial_ = Material::Colored(Color::White(), "Default");
        return defaultMaterial_;
    }

    // Turns lists, strips and fans into one plain triangle list in `out`. A primitive without
    // indices uses its vertices in the order they are stored.
    bool ReadTriangles(const tinygltf::Primitive& p, size_t vertexCount, std::vector<uint32_t>& out,
                       std::string* error) {
        std::vector<uint32_t> order;
        if (p.indices >= 0) {
            AccessorReader indices(model_, p.indices, error);
            if (!indices.Ok()) return false;
            order.resize(indices.Count());
            for (size_t i = 0; i < order.size(); ++i) order[i] = indices.Index(i);
        } else {
            order.resize(vertexCount);
            for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
        }
        // Every index is checked before any triangle is written, so the code that later computes
        // normals can use them on the vertices directly.
        for (uint32_t i : order) {
            if (i >= vertexCount) {
                *error = "an index points past the vertices";
                return false;
            }
        }
        // Mirroring turns the winding over: b and c swap places to stay counter-clockwise from outside.
        auto emit = [&](uint32_t a, uint32_t b, uint32_t c) { out.insert(out.end(), {a, c, b}); };
        // A mode of -1 means the file named none, and glTF's default is triangles. Leftover
        // indices that make no full triangle are dropped: seven indices give two triangles.
        if (p.mode == TINYGLTF_MODE_TRIANGLES || p.mode == -1) {
            for (size_t i = 0; i + 2 < order.size(); i += 3) emit(order[i], order[i + 1], order[i + 2]);
        } else if (p.mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
            for (size_t i = 0; i + 2 < order.size(); ++i) {
                // The winding alternates along a strip, so the first two corners of each odd
                // triangle are swapped. For the strip 0 1 2 3, the second triangle is emitted as
                // (2, 1, 3) and, after the swap for the mirror, stored as 2, 3, 1.
                if (i % 2 == 0) {
                    emit(order[i], order[i + 1], order[i + 2]);
                } else {
                    emit(order[i + 1], order[i], order[i + 2]);
                }
            }
        } else if (p.mode == TINYGLTF_MODE_TRIANGLE_FAN) {
            // All triangles share the first vertex: five vertices give three triangles.
            for (size_t i = 1; i + 1 < order.size(); ++i) emit(order[0], order[i], order[i + 1]);
        } else {
            // Not an error: `out` stays empty, and the node still gets a mesh, one without
            // triangles.
            return true;  // points and lines draw nothing here
        }
        return true;
    }

    // Returns the mesh of one primitive, built once, so nodes that use the same glTF mesh share
    // it. Null means that `error` is set. The caller must have checked `meshIndex`, and
    // `primitiveIndex` must lie within that mesh.
    std::shared_ptr<Mesh> MeshOf(int meshIndex, size_t primitiveIndex, std::string* error) {
        auto key = std::make_pair(meshIndex, primitiveIndex);
        if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
        const tinygltf::Mesh& m = model_.meshes[static_cast<size_t>(meshIndex)];
        const tinygltf::Primitive& p = m.primitives[primitiveIndex];
        auto attribute = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        int positionIndex = attribute("POSITION");
        if (positionIndex < 0) {
            *error = "mesh '" + m.name + "' has a primitive without positions";
            return nullptr;
        }
        AccessorReader positions(model_, positionIndex, error);
        if (!positions.Ok()) return nullptr;
        auto mesh = std::make_shared<Mesh>();
        // Primitives of one mesh are told apart by number: "Body" with two of them gives "Body_0"
        // and "Body_1".
        mesh->name = m.primitives.size() > 1 ? m.name + "_" + std::to_string(primitiveIndex) : m.name;
        mesh->vertices.resize(positions.Count());
        for (size_t i = 0; i < positions.Count(); ++i)
            mesh->vertices[i].position = Mirror(glm::vec3(positions.Vec(i)));

        int normalIndex = attribute("NORMAL");
        if (normalIndex >= 0) {
            AccessorReader normals(model_, normalIndex, error);
            if (!normals.Ok()) return nullptr;
            // The positions decide how many vertices there are. Surplus normals are ignored, and
            // vertices beyond a short list keep their default; texture coordinates and colours
            // follow the same rule.
            for (size_t i = 0; i < std::min(normals.Count(), mesh->vertices.size()); ++i) {
                mesh->vertices[i].normal = Mirror(glm::vec3(normals.Vec(i)));
            }
        }
        if (int uvIndex = attribute("TEXCOORD_0"); uvIndex >= 0) {
            AccessorReader uvs(model_, uvIndex, error);
            if (!uvs.Ok()) return nullptr;
            // glTF puts v = 0 at the image's top row, as the textures here store it.
            for (size_t i = 0; i < std::min(uvs.Count(), mesh->vertices.size()); ++i) {
                mesh->vertices[i].uv = glm::vec2(uvs.Vec(i));
            }
        }
        if (int colorIndex = attribute("COLOR_0"); colorIndex >= 0) {
            AccessorReader colors(model_, colorIndex, error);
            if (!colors.Ok()) return nullptr;
            for (size_t i = 0; i < std::min(colors.Count(), mesh->vertices.size()); ++i) {
                // Vertex colours are linear in glTF, like the base colour factor, so they get the
                // same curve. The fallback of ones makes RGB colours opaque.
                mesh->vertices[i].color = LinearToDisplay(colors.Vec(i, glm::vec4(1.0f)));
            }
        }
        // Has to come after the vertices, whose number limits the indices, and before the normals
        // below, which are summed over these triangles.
        if (!ReadTriangles(p, mesh->vertices.size(), mesh->indices, error)) return nullptr;
        if (normalIndex < 0) {
            // Smooth normals from the faces, as the parts are meant to look soft.
            for (auto& v : mesh->vertices) v.normal = glm::vec3(0.0f);
            for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                Vertex& a = mesh->vertices[mesh->indices[i]];
                Vertex& b = mesh->vertices[mesh->indices[i + 1]];
                Vertex& c = mesh->vertices[mesh->indices[i + 2]];
                // Positions are already mirrored and the winding already swapped, so this product
                // points outward. Its length is twice the triangle's area and is kept on purpose
                // until the sum is done: larger faces then pull a shared vertex's normal harder.
                glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
                a.normal += n;
                b.normal += n;
                c.normal += n;
            }
            for (auto& v : mesh->vertices) {
                // The sum is zero for a vertex that no triangle uses, or whose faces have no area
                // or cancel out. Normalizing that would divide by zero, so such a vertex points
                // up.
                v.normal = glm::length(v.normal) > 1e-12f ? glm::normalize(v.normal) : glm::vec3(0, 1, 0);
            }
        }
        // Stored only once complete, so a primitive that failed is never handed out from the
        // cache.
        meshes_[key] = mesh;
        return mesh;
    }

    // Nodes keep their glTF indices, so child, root and channel numbers hold for asset_.nodes as
    // they stand. The first pass fills the nodes, the second sets and checks the parents, and the
    // roots come last because they must be nodes without a parent.
    bool LoadNodes(std::string* error) {
        asset_.nodes.resize(model_.nodes.size());
        for (size_t i = 0; i < model_.nodes.size(); ++i) {
            const tinygltf::Node& n = model_.nodes[i];
            ModelNode& node = asset_.nodes[i];
            node.name = n.name.empty() ? "Node" + std::to_string(i) : n.name;
            if (n.matrix.size() == 16) {
                glm::mat4 m;
                for (int c = 0; c < 4; ++c) {
                    // glTF stores matrices column by column, as glm does: column 3, the
                    // translation, comes from entries 12 to 14.
                    for (int r = 0; r < 4; ++r)
                        m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
                }
                // The flip on the right takes a mirrored point back to glTF's axes, and the one on
                // the left mirrors the result. A translation of (3, 0, 0) becomes (-3, 0, 0), and
                // a plain scale is unchanged.
                const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
                glm::vec3 skew;
                glm::vec4 perspective;
                // Skew and perspective are dropped, as a node holds only translation, rotation and
                // scale.
                glm::decompose(flip * m * flip, node.scale, node.rotation, node.translation, skew,
                               perspective);
                node.rotation = glm::normalize(node.rotation);
            } else {
                // Parts the file leaves out keep the defaults of ModelNode.
                if (n.translation.size() == 3) {
                    node.translation =
                        Mirror(glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
                }
                if (n.rotation.size() == 4) {
                    // glTF stores rotations as x, y, z, w, so element 3 goes first. Normalizing
                    // removes the rounding left in the file's numbers.
                    node.rotation = glm::normalize(Mirror(
                        glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                  static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]))));
                }
                if (n.scale.size() == 3) node.scale = glm::vec3(n.scale[0], n.scale[1], n.scale[2]);
            }
            for (int child : n.children) {
                // A node that is its own child is refused here; longer loops are dealt with by the
                // parent and root checks further down.
                if (child < 0 || child >= static_cast<int>(model_.nodes.size()) ||
                    child == static_cast<int>(i)) {
                    *error = "node '" + node.name + "' has a bad child index";
                    return false;
                }
                node.children.push_back(child);
            }
            if (n.mesh >= 0) {
                if (n.mesh >= static_cast<int>(model_.meshes.size())) {
                    *error = "node '" + node.name + "' has a bad mesh index";
                    return false;
                }
                const auto& primitives = model_.meshes[static_cast<size_t>(n.mesh)].primitives;
                // Each primitive has its own material, so a node holds a list of mesh and material
                // pairs.
                for (size_t p = 0; p < primitives.size(); ++p) {
                    auto mesh = MeshOf(n.mesh, p, error);
                    if (!mesh) return false;
                    node.primitives.push_back({mesh, MaterialAt(primitives[p].material)});
                }
            }
        }
        // A child listed twice fails here even when both entries are in the same node, because its
        // parent is already set the second time.
        for (size_t i = 0; i < asset_.nodes.size(); ++i) {
            for (int child : asset_.nodes[i].children) {
                ModelNode& c = asset_.nodes[static_cast<size_t>(child)];
                // One parent each also rules out cycles through a root, so building from the roots ends.
                if (c.parent >= 0) {
                    *error = "node '" + c.name + "' has two parents";
                    return false;
                }
                c.parent = static_cast<int>(i);
            }
        }
        // A file that names no default scene uses its first one. With no scene at all, every node
        // without a parent becomes a root. Nodes the chosen scene does not reach stay in
        // asset_.nodes but are not built.
        int sceneIndex = model_.defaultScene >= 0 ? model_.defaultScene : 0;
        if (sceneIndex < static_cast<int>(model_.scenes.size())) {
            for (int root : model_.scenes[static_cast<size_t>(sceneIndex)].nodes) {
                // Two nodes that name each other as children each have one parent and pass the
                // check above. Neither can be a root, though, so BuildNode never enters such a
                // loop.
                if (root < 0 || root >= static_cast<int>(asset_.nodes.size()) ||
                    asset_.nodes[static_cast<size_t>(root)].parent >= 0) {
                    *error = "the scene names a bad root node";
                    return false;
                }
                asset_.roots.push_back(root);
            }
        } else {
            for (size_t i = 0; i < asset_.nodes.size(); ++i) {
                if (asset_.nodes[i].parent < 0) asset_.roots.push_back(static_cast<int>(i));
            }
        }
        return true;
    }

    // Key times of an input accessor, read and checked once: the channels of a clip mostly share them.
    const std::vector<float>* KeyTimes(int accessor, const std::string& clipName, std::string* error) {
        // The pointer stays good while later accessors are added, since an unordered_map does not
        // move its elements when it grows. Null means that `error` is set.
        if (auto found = keyTimes_.find(accessor); found != keyTimes_.end()) return &found->second;
        AccessorReader input(model_, accessor, error);
        if (!input.Ok()) return nullptr;
        std::vector<float> times(input.Count());
        for (size_t k = 0; k < times.size(); ++k) {
            times[k] = input.Component(k, 0);
            // Equal neighbouring times are allowed; only a step backwards is refused.
            if (k > 0 && times[k] < times[k - 1]) {
                *error = "clip '" + clipName + "' has keys out of order";
                return nullptr;
            }
        }
        return &keyTimes_.emplace(accessor, std::move(times)).first->second;
    }

    // Makes one clip for each glTF animation, with tracks grouped by the name of the node they
    // move. Values get the same mirroring as the nodes' own transforms, or an animated node would
    // jump to the other side.
    bool LoadClips(std::string* error) {
        bool warnedCubic = false;
        for (size_t a = 0; a < model_.animations.size(); ++a) {
            const tinygltf::Animation& anim = model_.animations[a];
            auto clip = std::make_shared<AnimationClip>(anim.name.empty() ? "Animation" + std::to_string(a)
                                                                          : anim.name);
            // Where each target node's channels sit in the clip, so names are compared once per node.
            std::vector<int> slots(asset_.nodes.size(), -1);
            for (const tinygltf::AnimationChannel& channel : anim.channels) {
                // Morph weights are skipped before the checks, so such a channel cannot make the
                // load fail.
                if (channel.target_path == "weights") continue;
                if (channel.target_node < 0 || channel.target_node >= static_cast<int>(asset_.nodes.size()) ||
                    channel.sampler < 0 || channel.sampler >= static_cast<int>(anim.samplers.size())) {
                    *error = "clip '" + clip->name + "' has a bad channel";
                    return false;
                }
                const tinygltf::AnimationSampler& sampler =
                    anim.samplers[static_cast<size_t>(channel.sampler)];
                const std::vector<float>* times = KeyTimes(sampler.input, clip->name, error);
                if (!times) return false;
                AccessorReader output(model_, sampler.output, error);
                if (!output.Ok()) return false;
                const bool cubic = sampler.interpolation == "CUBICSPLINE";
                if (cubic && !warnedCubic) {
                    log::Warn("Model '{}': cubic-spline keys are played as linear", asset_.name);
                    warnedCubic = true;
                }
                const size_t keys = times->size();
                // A cubic key stores three elements: the tangent in, the value and the tangent
                // out. Playing it as linear takes the middle one, so key 2 reads element 2 * 3 + 1
                // = 7.
                const size_t perKey = cubic ? 3 : 1;
                // Guards the reads in `fill`, which go by the number of keys. Extra values are
                // ignored.
                if (output.Count() < keys * perKey) {
                    *error = "clip '" + clip->name + "' has fewer values than keys";
                    return false;
                }
                const Interpolation interpolation =
                    sampler.interpolation == "STEP" ? Interpolation::Step : Interpolation::Linear;
                int& slot = slots[static_cast<size_t>(channel.target_node)];
                if (slot < 0) {
                    const std::string& node = asset_.nodes[static_cast<size_t>(channel.target_node)].name;
                    // Kept as a position and not as a pointer, because adding another node may
                    // move the elements of clip->nodes.
                    slot = static_cast<int>(&clip->Channels(node) - clip->nodes.data());
                }
                NodeChannels& channels = clip->nodes[static_cast<size_t>(slot)];
                // Replaces the whole track, so if two channels drive the same part of a node, the
                // later one wins. Each track gets its own copy of the times, as the shared ones go
                // away with the Loader.
                auto fill = [&](auto& track, auto convert) {
                    track = {};
                    track.interpolation = interpolation;
                    track.times = *times;
                    track.values.reserve(keys);
                    for (size_t k = 0; k < keys; ++k) {
                        track.values.push_back(convert(output.Vec(k * perKey + (cubic ? 1 : 0))));
                    }
                };
                if (channel.target_path == "translation") {
                    fill(channels.translation, [](const glm::vec4& v) { return Mirror(glm::vec3(v)); });
                } else if (channel.target_path == "rotation") {
                    fill(channels.rotation, [](const glm::vec4& v) {
                        // Vec gives the file's order x, y, z, w, and the quaternion takes w first.
                        return glm::normalize(Mirror(glm::quat(v.w, v.x, v.y, v.z)));
                    });
                } else if (channel.target_path == "scale") {
                    fill(channels.scale, [](const glm::vec4& v) { return glm::vec3(v); });
                }
            }
            // Must wait until all tracks are filled, because the length comes from them.
            clip->RecomputeLength();
            // glTF has no loop flag, so the clip's name decides.
            clip->loop = ClipNameLoops(clip->name);
            asset_.clips.push_back(std::move(clip));
        }
        return true;
    }

    const tinygltf::Model& model_;
    ModelAsset& asset_;
    // Keyed by glTF texture index.
    std::map<int, std::shared_ptr<Texture>> textures_;
    // Keyed by glTF mesh index and the primitive's place in that mesh.
    std::map<std::pair<int, size_t>, std::shared_ptr<Mesh>> meshes_;
    // Keyed by accessor index and shared by all clips of the model.
    std::unordered_map<int, std::vector<float>> keyTimes_;
    std::shared_ptr<Material> defaultMaterial_;
};

// The models loaded so far, by path, for the whole process. `mutex` guards both other members.
// registeredWith is only compared with the current world, to tell whether that one already has the
// purge callback.
struct ModelCache {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<ModelAsset>> models;
    World* registeredWith = nullptr;
};

// Made on the first call, which the language keeps to one thread even when several arrive
// together.
ModelCache& Cache() {
    static ModelCache cache;
    return cache;
}

// Sets up `object`, which the caller has already created and named, and then creates and builds
// its children in turn. Meshes and materials are passed on as shared pointers, so instances of one
// model use the same ones. The recursion ends because LoadNodes accepts no loop below a root.
void BuildNode(SceneManager& scenes, const ModelAsset& asset, int index, Object& object) {
    const ModelNode& node = asset.nodes[static_cast<size_t>(index)];
    Transform& t = object.GetTransform();
    t.SetLocalPosition(node.translation);
    t.SetLocalRotation(node.rotation);
    t.SetLocalScale(node.scale);
    for (const ModelPrimitive& p : node.primitives) object.AddComponent<MeshRenderer>(p.mesh, p.material);
    for (int child : node.children) {
        Object* c = scenes.CreateObject(asset.nodes[static_cast<size_t>(child)].name, &object);
        BuildNode(scenes, asset, child, *c);
    }
}

}  // namespace

// Names need not be unique: the first match in file order wins, and -1 means there is none.
int ModelAsset::FindNode(std::string_view nodeName) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == nodeName) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<Material> ModelAsset::FindMaterial(std::string_view materialName) const {
    for (const auto& m : materials) {
        if (m->name == materialName) return m;
    }
    return nullptr;
}

std::shared_ptr<const AnimationClip> ModelAsset::FindClip(std::string_view clipName) const {
    for (const auto& c : clips) {
        if (c->name == clipName) return c;
    }
    return nullptr;
}

// Reads the file anew on each call, without the cache. A failure is logged and returns null;
// `error` may be null if the caller does not need the reason.
std::shared_ptr<ModelAsset> LoadModelFile(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<ModelAsset> {
        log::Error("Model '{}' cannot be loaded: {}", path.string(), why);
        if (error) *error = why;
        return nullptr;
    };
    std::error_code ec;
    // The overload with an error code does not throw, so a path that cannot be examined is
    // reported like a missing file.
    if (!std::filesystem::is_regular_file(path, ec)) return fail("no such file");
    tinygltf::TinyGLTF gltf;
    tinygltf::Model model;
    std::string err, warn;
    // Anything but the .gltf extension is read as the binary form.
    const bool binary = path.extension() != ".gltf";
    bool ok = binary ? gltf.LoadBinaryFromFile(&model, &err, &warn, path.string())
                     : gltf.LoadASCIIFromFile(&model, &err, &warn, path.string());
    if (!warn.empty()) log::Debug("Model '{}': {}", path.string(), warn);
    while (!err.empty() && std::isspace(static_cast<unsigned char>(err.back()))) err.pop_back();
    if (!ok) return fail(err.empty() ? "not a glTF file" : err);

    auto asset = std::make_shared<ModelAsset>();
    asset->name = path.stem().string();
    asset->path = path;
    // The Loader writes its error without a null check, so it gets a local string, and `fail`
    // passes the text on if the caller wants it.
    std::string why;
    if (!Loader(model, *asset).Run(&why)) return fail(why);
    return asset;
}

// Returns the cached model or loads and caches it. A failed load is not remembered, so a later
// call tries the file again.
std::shared_ptr<const ModelAsset> LoadModel(const std::filesystem::path& path, std::string* error) {
    ModelCache& cache = Cache();
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    // With the path made canonical, "models/../a.glb" and "a.glb" share one entry. If that fails,
    // the path is used as given.
    const std::string key = (ec ? path : canonical).string();
    {
        std::lock_guard lock(cache.mutex);
        World* world = World::Current();
        // The purge callback is added when the current world differs from the one registered last.
        // Without a current world the model is still loaded and cached.
        if (world && world != cache.registeredWith) {
            world->AddAssetCache([] { return PurgeUnusedModels(); });
            cache.registeredWith = world;
        }
        if (auto it = cache.models.find(key); it != cache.models.end()) return it->second;
    }
    // Runs without the lock, so a slow file does not hold up other threads. Two threads may
    // therefore load the same file at once; emplace below keeps the first result, and both return
    // that one.
    auto asset = LoadModelFile(path, error);
    if (!asset) return nullptr;
    std::lock_guard lock(cache.mutex);
    auto [it, inserted] = cache.models.emplace(key, asset);
    return it->second;
}

// Drops the models that only the cache still holds, and returns how many. LoadModel hands out
// cached models under the same lock, so a count of 1 cannot grow between the test and the erase.
size_t PurgeUnusedModels() {
    ModelCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    return std::erase_if(cache.models, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::filesystem::path GeneratedModelPath(std::string_view name) {
    return std::filesystem::path(QUILL_GENERATED_ASSET_DIR) / "models" / (std::string(name) + ".glb");
}

// A name with a model extension is taken as a path, and anything else as the name of a generated
// model. "robot.v2" has the extension ".v2", so it becomes models/robot.v2.glb in the generated
// asset folder.
std::filesystem::path ModelPathFor(std::string_view nameOrFile) {
    std::filesystem::path p(nameOrFile);
    if (p.extension() == ".glb" || p.extension() == ".gltf") return p;
    return GeneratedModelPath(nameOrFile);
}

// A model with exactly one root becomes that node's object directly. With several roots, or none,
// an extra object named after the asset holds them, so callers get one object to move or remove.
Object* InstantiateModel(SceneManager& scenes, const ModelAsset& asset, Object* parent) {
    const bool single = asset.roots.size() == 1;
    Template tmpl;
    tmpl.name = single ? asset.nodes[static_cast<size_t>(asset.roots.front())].name : asset.name;
    // Captures locals by reference, so the template must not be used after this call. The root's
    // name comes from tmpl.name, since BuildNode sets the transform and parts but no name.
    tmpl.build = [&](Object& root) {
        if (single) {
            BuildNode(scenes, asset, asset.roots.front(), root);
            return;
        }
        for (int r : asset.roots) {
            Object* o = scenes.CreateObject(asset.nodes[static_cast<size_t>(r)].name, &root);
            BuildNode(scenes, asset, r, *o);
        }
    };
    return scenes.Instantiate(tmpl, parent);
}

// Adds one state for each clip under the clip's name, sharing the asset's clip and not copying its
// keys. Tracks are stored by node name, so `root` should be an instance of the same asset.
ClipPlayer* AddClipPlayer(Object& root, const ModelAsset& asset) {
    auto* player = root.AddComponent<ClipPlayer>();
    for (const auto& clip : asset.clips) player->AddState(clip->name, clip);
    return player;
}

}  // namespace quill::platform
