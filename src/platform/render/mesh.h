// Meshes (vertices with normal, uv and colour; triangle indices) and the primitive shapes the game builds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/mat4x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/mesh_chunks.h"

namespace quill::platform {

struct MeshUpload;

// The GPU names of one uploaded mesh. Copies of a mesh share them; when the last holder goes they are handed
// to `released`, which the renderer empties between frames, so a scene unloaded frees its driver copies.
struct MeshGpuNames {
    uint32_t vao = 0, vbo = 0, ibo = 0, instanceVbo = 0;
    std::shared_ptr<std::vector<MeshGpuNames>> released;

    MeshGpuNames() = default;
    MeshGpuNames(const MeshGpuNames&) = default;
    MeshGpuNames& operator=(const MeshGpuNames&) = default;
    ~MeshGpuNames() {
        if (released && vao != 0) released->push_back({vao, vbo, ibo, instanceVbo});
    }

private:
    MeshGpuNames(uint32_t a, uint32_t v, uint32_t i, uint32_t inst)
        : vao(a), vbo(v), ibo(i), instanceVbo(inst) {}
};

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// One copy of a mesh: its vertices moved by a transform (from the mesh's own space into its renderer's) and
// their colours multiplied by a tint (channels within [0, 1], clamped; what is not finite is taken as 0). It
// is kept in the form the vertex shader reads, 40 bytes, so thousands go up as they are: the move in floats,
// the turn and scale in half floats (three significant digits, up to 65504). A transform that
// mirrors keeps the triangles' winding: a mirrored copy of a mesh whose back faces are culled shows its
// inside.
struct MeshInstance {
    MeshInstance() = default;
    explicit MeshInstance(const glm::mat4& transform, const glm::vec4& tint = glm::vec4(1.0f));
    glm::mat4x3 Transform() const;
    glm::vec4 Tint() const;

    // The move, the rows of the turn and scale as half floats (the fourth of each unused), and the tint's
    // channels in 0..255.
    glm::vec3 move{0.0f};
    uint16_t rows[3][4] = {{HalfOne, 0, 0, 0}, {0, HalfOne, 0, 0}, {0, 0, HalfOne, 0}};
    uint8_t tint[4] = {255, 255, 255, 255};

private:
    static constexpr uint16_t HalfOne = 0x3C00;
};

// The box that holds the box `lo`..`hi` moved by `transform`.
std::pair<glm::vec3, glm::vec3> MovedBounds(const glm::mat4x3& transform, const glm::vec3& lo,
                                            const glm::vec3& hi);

// Positions and triangles only, each triangle wound so that cross(b - a, c - a) lies on the side its
// vertex normals point to (a triangle whose normals sum to nothing keeps its winding).
struct MeshOutline {
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
};

struct Mesh {
    std::string name;
    // Once uploaded, the renderer keeps these on the GPU only and frees them here, unless `keepVertices`
    // asks for the full copy. Their bounds and count stay, and the outline too where `keepOutline` asks.
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
    // When there are any, the mesh is drawn once for each of them instead of once as it is: thousands of
    // copies of one small shape (blades of grass) go up as the shape and 52 bytes a copy. Freed with the
    // vertices.
    std::vector<MeshInstance> instances;
    // Bump after editing so the renderer uploads again; only a mesh that keeps its vertices can be edited
    // after it is first drawn.
    uint32_t version = 1;
    bool keepVertices = false;
    // Set by what reads the shape on the CPU after the mesh is drawn (navigation: walkable ground and
    // obstacles), before it is first drawn; only those meshes pay for a CPU copy.
    bool keepOutline = false;

    // The positions and oriented triangles (of every instance, where there are any), from the full vertices
    // while they are here; empty once they are released without `keepOutline`.
    MeshOutline Outline() const;
    // Whether Outline() still has the shape: not after a release without `keepOutline`.
    bool HasOutline() const { return !released_ || keptOutline_; }
    // Vertices drawn: those of every instance, where there are any.
    size_t VertexCount() const {
        return released_ ? releasedVertexCount_ : vertices.size() * std::max<size_t>(1, instances.size());
    }
    // True once the full vertices went to the GPU and at most the outline stays.
    bool Released() const { return released_; }
    // Frees the full vertices, indices and instances, keeping their bounds and count, and the outline when
    // `keepOutline` is set. The instances go to `takeInstances` instead, where one is given.
    void ReleaseVertices(std::vector<MeshInstance>* takeInstances = nullptr);

    // What the renderer keeps of the mesh on the GPU, set at upload.
    struct Gpu {
        uint32_t vao = 0, vbo = 0, ibo = 0;
        uint32_t instanceVbo = 0;  // 0: drawn once, as it is
        uint32_t uploadedVersion = 0;
        uint32_t indexSize = 4;  // bytes per index in `ibo`
        glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
        // No vertex is see-through enough to be cut out, so its pixels can be depth-tested first.
        bool solid = true;
        // What its packed texture coordinates and colours stand for (see PackedVertices).
        glm::vec4 uvRange{1.0f, 1.0f, 0.0f, 0.0f};
        glm::vec2 colorRange{1.0f, 0.0f};
        std::vector<MeshChunk> chunks;
        // What goes up, made ahead of the first draw (off the render thread) for the mesh's `version` of
        // then; an edit since makes the upload pack the mesh again.
        std::shared_ptr<MeshUpload> prepared;
        // Set with the names at the first upload; shared by copies of the mesh.
        std::shared_ptr<MeshGpuNames> names;
    };
    mutable Gpu gpu;

    // Least and greatest corner of the positions, of every instance where there are any (as they were when
    // released, once they are).
    std::pair<glm::vec3, glm::vec3> Bounds() const;
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

private:
    MeshOutline outline_;
    std::pair<glm::vec3, glm::vec3> releasedBounds_{};
    size_t releasedVertexCount_ = 0;
    bool released_ = false;
    bool keptOutline_ = false;
};

namespace shapes {
// A flat rectangle on the XZ plane facing +Y, centred at the origin.
std::shared_ptr<Mesh> Plane(float sizeX, float sizeZ, int subdivisions = 1);
std::shared_ptr<Mesh> Box(glm::vec3 size);
std::shared_ptr<Mesh> Sphere(float radius, int rings = 16, int segments = 24);
// Ellipsoid with radii per axis: the soft rounded body parts.
std::shared_ptr<Mesh> Ellipsoid(glm::vec3 radii, int rings = 16, int segments = 24);
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
// A cone pointing +Y (trees, ears).
std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 24);
// A flat disc on the XZ plane facing +Y.
std::shared_ptr<Mesh> Disc(float radius, int segments = 32);

// Appends `part` to `into`, moved by `transform` and with its vertex colours multiplied by `tint`, so many
// small pieces (grass, flowers, planks) draw as one mesh.
void Append(Mesh& into, const Mesh& part, const glm::mat4& transform,
            const glm::vec4& tint = glm::vec4(1.0f));
}  // namespace shapes

}  // namespace quill::platform
