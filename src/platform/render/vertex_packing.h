// The compact form meshes take on the GPU: one vertex layout for every mesh (positions in floats, normals in
// 10 bits a component, colours in 8 and texture coordinates in 16, over the mesh's own range of each),
// indices in 16 bits for small meshes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/mesh.h"

namespace quill::platform {

// How one attribute is stored: plain floats, or integers the driver normalises to [0, 1] / [-1, 1].
enum class AttributeFormat : uint8_t {
    Float,                // `components` floats
    SignedInt2_10_10_10,  // x, y, z in 10-bit signed normalised integers, w in 2 bits, one word
    UnsignedByteNorm,     // `components` bytes, 0..255 read as 0..1
    UnsignedShortNorm,    // `components` 16-bit words, 0..65535 read as 0..1
    HalfFloat,            // `components` 16-bit floats
};

struct PackedAttribute {
    AttributeFormat format = AttributeFormat::Float;
    int components = 0;  // what the shader reads (the packed normal is read as 4)
    uint32_t offset = 0;
};

// Every mesh has this one layout: a software renderer (llvmpipe) compiles a vertex fetch of its own, several
// milliseconds, for each layout a program is drawn with.
struct PackedVertices {
    std::vector<uint8_t> bytes;
    static constexpr uint32_t stride = 24;
    static constexpr PackedAttribute position{AttributeFormat::Float, 3, 0};
    static constexpr PackedAttribute normal{AttributeFormat::SignedInt2_10_10_10, 4, 12};
    static constexpr PackedAttribute color{AttributeFormat::UnsignedByteNorm, 4, 16};
    static constexpr PackedAttribute uv{AttributeFormat::UnsignedShortNorm, 2, 20};
    // What the normalised values stand for: texture coordinates are read as packed * xy + zw, colour
    // channels as packed * x + y. Values within [0, 1] give (1, 1, 0, 0) and (1, 0), the plain forms.
    glm::vec4 uvRange{1.0f, 1.0f, 0.0f, 0.0f};
    glm::vec2 colorRange{1.0f, 0.0f};
};

// Positions stay floats. Normals longer than 1 are scaled to fit, keeping their direction (the shaders
// normalise them); texture coordinates and colours beyond [0, 1] widen the mesh's range of them, so
// nothing is clamped. Values that are not finite are taken as 0.
PackedVertices PackVertices(const std::vector<Vertex>& vertices);

struct PackedIndices {
    std::vector<uint8_t> bytes;
    uint32_t indexSize = 4;  // 2 when every index fits in 16 bits
};

PackedIndices PackIndices(const std::vector<uint32_t>& indices);

// How the vertex shader reads MeshInstances as they are kept: the move in floats, the rows of the turn and
// scale in half floats, the tint in bytes (every attribute on a 4-byte boundary, as some GPUs want).
struct InstanceLayout {
    static constexpr uint32_t stride = sizeof(MeshInstance);
    static constexpr PackedAttribute move{AttributeFormat::Float, 3, 0};
    static constexpr PackedAttribute rowX{AttributeFormat::HalfFloat, 4, 12};
    static constexpr PackedAttribute rowY{AttributeFormat::HalfFloat, 4, 20};
    static constexpr PackedAttribute rowZ{AttributeFormat::HalfFloat, 4, 28};
    static constexpr PackedAttribute tint{AttributeFormat::UnsignedByteNorm, 4, 36};
};
static_assert(sizeof(MeshInstance) == 40 && offsetof(MeshInstance, rows) == 12 &&
              offsetof(MeshInstance, tint) == 36);

// Everything an upload sends for a mesh, made without the GPU: its triangles in chunks, packed, and what
// the renderer learns of it (bounds, whether any vertex is see-through enough to cut out).
struct MeshUpload {
    uint32_t version = 0;  // the mesh's version it was made from
    PackedVertices vertices;
    PackedIndices indices;
    std::vector<MeshInstance> instances;  // in the chunks' order; none for a mesh drawn once
    std::vector<MeshChunk> chunks;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    bool solid = true;
};

MeshUpload PrepareMeshUpload(const Mesh& mesh);

// The same, and then frees the mesh's vertices as an upload does (keeping what `keepVertices` and
// `keepOutline` ask for). Its instances are put in the chunks' order and handed to the upload rather than
// copied (a mesh that keeps its vertices keeps its instances, in their order).
MeshUpload PrepareMeshUploadAndRelease(Mesh& mesh);

// What the driver reads back from a packed attribute (for tests and checks).
glm::vec3 UnpackNormal(uint32_t word);

}  // namespace quill::platform
