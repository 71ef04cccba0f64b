// Packing of mesh vertices and indices for upload.
#include "platform/render/vertex_packing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace quill::platform {
namespace {

// Turns a mesh into compact byte buffers ready for upload. A first pass over the vertices decides
// for each attribute whether all its values fit the small integer form; the layout is built from
// those decisions, and a second pass writes the vertices into it. Indices take 2 or 4 bytes by the
// same all-or-nothing rule, after the mesh has been split into chunks. A packed normal can also be
// decoded again.
bool Within(float v, float lo, float hi) {
    return v >= lo && v <= hi;  // false for NaN
}

uint32_t Snorm10(float v) {
    const auto q = static_cast<int32_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
    return static_cast<uint32_t>(q) & 0x3FFu;
}

// Moves bit 9 up to the sign bit, so that the arithmetic shift back copies it down: 0x201 becomes
// -511.
int32_t SignExtend10(uint32_t bits) {
    return static_cast<int32_t>(bits << 22) >> 22;
}

// memcpy works at any byte offset, whatever the alignment of T. The caller must have sized the
// buffer to hold the value.
template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t at, const T& value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Appends an attribute to the layout: `packedSize` bytes when `packs`, else `components` floats.
PackedAttribute Place(uint32_t& stride, bool packs, AttributeFormat packed, uint32_t packedSize,
                      int components, int packedComponents) {
    PackedAttribute a;
    // The attribute starts where the stride stands, which then grows: after 12 bytes of position a
    // normal sits at 12 and leaves the stride at 16 packed, or 24 as floats.
    a.offset = stride;
    if (packs) {
        a.format = packed;
        a.components = packedComponents;
        stride += packedSize;
    } else {
        a.components = components;
        stride += static_cast<uint32_t>(components) * sizeof(float);
    }
    return a;
}

}  // namespace

PackedVertices PackVertices(const std::vector<Vertex>& vertices) {
    // One value out of range, or NaN, keeps that attribute in floats for every vertex, since they
    // all share one layout.
    bool normals = true, uvs = true, colors = true;
    for (const Vertex& v : vertices) {
        for (int i = 0; i < 3; ++i) normals = normals && Within(v.normal[i], -1.0f, 1.0f);
        for (int i = 0; i < 2; ++i) uvs = uvs && Within(v.uv[i], 0.0f, 1.0f);
        for (int i = 0; i < 4; ++i) colors = colors && Within(v.color[i], 0.0f, 1.0f);
    }
    PackedVertices out;
    out.position = {AttributeFormat::Float, 3, 0};
    out.stride = 3 * sizeof(float);
    out.normal = Place(out.stride, normals, AttributeFormat::SignedInt2_10_10_10, 4, 3, 4);
    out.color = Place(out.stride, colors, AttributeFormat::UnsignedByteNorm, 4, 4, 4);
    out.uv = Place(out.stride, uvs, AttributeFormat::UnsignedShortNorm, 4, 2, 2);
    // A vertex takes 24 bytes when everything packs and 48 when nothing does.
    out.bytes.resize(vertices.size() * out.stride);
    size_t at = 0;
    for (const Vertex& v : vertices) {
        Put(out.bytes, at + out.position.offset, v.position);
        if (normals) {
            Put(out.bytes, at + out.normal.offset,
                Snorm10(v.normal.x) | Snorm10(v.normal.y) << 10 | Snorm10(v.normal.z) << 20);
        } else {
            Put(out.bytes, at + out.normal.offset, v.normal);
        }
        if (colors) {
            for (int i = 0; i < 4; ++i)
                out.bytes[at + out.color.offset + static_cast<size_t>(i)] =
                    static_cast<uint8_t>(std::lround(v.color[i] * 255.0f));
        } else {
            Put(out.bytes, at + out.color.offset, v.color);
        }
        if (uvs) {
            const uint16_t uv[2] = {static_cast<uint16_t>(std::lround(v.uv.x * 65535.0f)),
                                    static_cast<uint16_t>(std::lround(v.uv.y * 65535.0f))};
            Put(out.bytes, at + out.uv.offset, uv);
        } else {
            Put(out.bytes, at + out.uv.offset, v.uv);
        }
        at += out.stride;
    }
    return out;
}

PackedIndices PackIndices(const std::vector<uint32_t>& indices) {
    PackedIndices out;
    // A single index of 70000 makes them all take 4 bytes; an empty list counts as small.
    const bool small = std::all_of(indices.begin(), indices.end(), [](uint32_t i) { return i <= 0xFFFFu; });
    out.indexSize = small ? 2 : 4;
    out.bytes.resize(indices.size() * out.indexSize);
    if (out.indexSize == 4) {
        if (!indices.empty()) std::memcpy(out.bytes.data(), indices.data(), out.bytes.size());
        return out;
    }
    for (size_t i = 0; i < indices.size(); ++i) Put(out.bytes, i * 2, static_cast<uint16_t>(indices[i]));
    return out;
}

// Ten bits can also hold -512, which Snorm10() does not produce; the lower clamp keeps it from
// decoding to slightly less than -1.
glm::vec3 UnpackNormal(uint32_t word) {
    glm::vec3 n;
    for (int i = 0; i < 3; ++i)
        n[i] = std::max(static_cast<float>(SignExtend10((word >> (10 * i)) & 0x3FFu)) / 511.0f, -1.0f);
    return n;
}

MeshUpload PrepareMeshUpload(const Mesh& mesh) {
    MeshUpload upload;
    upload.version = mesh.version;
    // Large meshes (a field of grass) go up in spatial chunks that are culled one by one.
    ChunkedIndices chunked = SplitIntoChunks(mesh);
    upload.chunks = std::move(chunked.chunks);
    std::tie(upload.boundsMin, upload.boundsMax) = mesh.Bounds();
    upload.solid = std::none_of(mesh.vertices.begin(), mesh.vertices.end(),
                                [](const Vertex& v) { return v.color.a < 0.01f; });
    // The driver keeps its own copy of what goes up: the packed form is half the size.
    upload.vertices = PackVertices(mesh.vertices);
    // The indices come from the split, not straight from the mesh, so that they belong to the
    // chunks stored above.
    upload.indices = PackIndices(chunked.indices);
    return upload;
}

}  // namespace quill::platform
