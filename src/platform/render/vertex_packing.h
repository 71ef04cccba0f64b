// The compact form meshes take on the GPU: normals in 10 bits a component, colours in 8 and texture
// coordinates in 16 where they fit, indices in 16 bits for small meshes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/mesh.h"

namespace quill::platform {

// How one attribute is stored: plain floats, or integers the driver normalises to [0, 1] / [-1, 1].
enum class AttributeFormat : uint8_t {
    Float,                // `components` floats
    SignedInt2_10_10_10,  // x, y, z in 10-bit signed normalised integers, w in 2 bits, one word
    UnsignedByteNorm,     // `components` bytes, 0..255 read as 0..1
    UnsignedShortNorm,    // `components` 16-bit words, 0..65535 read as 0..1
};

struct PackedAttribute {
    AttributeFormat format = AttributeFormat::Float;
    int components = 0;  // what the shader reads (the packed normal is read as 4)
    uint32_t offset = 0;
};

struct PackedVertices {
    std::vector<uint8_t> bytes;
    uint32_t stride = 0;
    PackedAttribute position, normal, uv, color;
};

// Positions stay floats; normals are packed when their components lie in [-1, 1], colours when every
// channel lies in [0, 1] and texture coordinates when they lie in [0, 1]; otherwise that attribute stays
// in floats, so nothing is clamped.
PackedVertices PackVertices(const std::vector<Vertex>& vertices);

struct PackedIndices {
    std::vector<uint8_t> bytes;
    uint32_t indexSize = 4;  // 2 when every index fits in 16 bits
};

PackedIndices PackIndices(const std::vector<uint32_t>& indices);

// Everything an upload sends for a mesh, made without the GPU: its triangles in chunks, packed, and what
// the renderer learns of it (bounds, whether any vertex is see-through enough to cut out).
struct MeshUpload {
    uint32_t version = 0;  // the mesh's version it was made from
    PackedVertices vertices;
    PackedIndices indices;
    std::vector<MeshChunk> chunks;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    bool solid = true;
};

MeshUpload PrepareMeshUpload(const Mesh& mesh);

// What the driver reads back from a packed attribute (for tests and checks).
glm::vec3 UnpackNormal(uint32_t word);

}  // namespace quill::platform
