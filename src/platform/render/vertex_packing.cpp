// Packing of mesh vertices and indices for upload.
#include "platform/render/vertex_packing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/vec2.hpp>
#include <initializer_list>
#include <tuple>

namespace quill::platform {
namespace {

float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

uint32_t Snorm10(float v) {
    const auto q = static_cast<int32_t>(std::lround(std::clamp(Finite(v), -1.0f, 1.0f) * 511.0f));
    return static_cast<uint32_t>(q) & 0x3FFu;
}

// Moves bit 9 up to the sign bit, so that the arithmetic shift back copies it down: 0x201 becomes
// -511.
int32_t SignExtend10(uint32_t bits) {
    return static_cast<int32_t>(bits << 22) >> 22;
}

// `v` in [offset, offset + scale] as a fraction of the whole step count.
template <typename Int>
Int Unorm(float v, float scale, float offset, float steps) {
    return static_cast<Int>(std::lround(std::clamp((Finite(v) - offset) / scale, 0.0f, 1.0f) * steps));
}

// memcpy works at any byte offset, whatever the alignment of T. The caller must have sized the
// buffer to hold the value.
template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t at, const T& value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// The least range [offset, offset + scale] holding `lo`..`hi` that also holds [0, 1], so ordinary values
// keep the exact steps of the plain normalised form.
glm::vec2 RangeOver(float lo, float hi) {
    lo = std::min(lo, 0.0f);
    hi = std::max(hi, 1.0f);
    return {hi - lo, lo};
}

}  // namespace

PackedVertices PackVertices(const std::vector<Vertex>& vertices) {
    float uvLo[2] = {0.0f, 0.0f}, uvHi[2] = {1.0f, 1.0f}, colorLo = 0.0f, colorHi = 1.0f;
    for (const Vertex& v : vertices) {
        for (int i = 0; i < 2; ++i) {
            uvLo[i] = std::min(uvLo[i], Finite(v.uv[i]));
            uvHi[i] = std::max(uvHi[i], Finite(v.uv[i]));
        }
        for (int i = 0; i < 4; ++i) {
            colorLo = std::min(colorLo, Finite(v.color[i]));
            colorHi = std::max(colorHi, Finite(v.color[i]));
        }
    }
    PackedVertices out;
    const glm::vec2 u = RangeOver(uvLo[0], uvHi[0]), w = RangeOver(uvLo[1], uvHi[1]);
    out.uvRange = {u.x, w.x, u.y, w.y};
    out.colorRange = RangeOver(colorLo, colorHi);
    out.bytes.resize(vertices.size() * out.stride);
    size_t at = 0;
    for (const Vertex& v : vertices) {
        Put(out.bytes, at + out.position.offset, v.position);
        // The shader normalises normals: one longer than 1 keeps its direction when scaled into range.
        glm::vec3 n(Finite(v.normal.x), Finite(v.normal.y), Finite(v.normal.z));
        const float longest = std::max({std::abs(n.x), std::abs(n.y), std::abs(n.z)});
        if (longest > 1.0f) n /= longest;
        Put(out.bytes, at + out.normal.offset, Snorm10(n.x) | Snorm10(n.y) << 10 | Snorm10(n.z) << 20);
        for (int i = 0; i < 4; ++i) {
            out.bytes[at + out.color.offset + static_cast<size_t>(i)] =
                Unorm<uint8_t>(v.color[i], out.colorRange.x, out.colorRange.y, 255.0f);
        }
        const uint16_t uv[2] = {Unorm<uint16_t>(v.uv.x, out.uvRange.x, out.uvRange.z, 65535.0f),
                                Unorm<uint16_t>(v.uv.y, out.uvRange.y, out.uvRange.w, 65535.0f)};
        Put(out.bytes, at + out.uv.offset, uv);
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

namespace {

// Everything but the instances, which `chunked` orders when there are any.
MeshUpload PrepareAllButInstances(const Mesh& mesh, ChunkedInstances* chunked) {
    MeshUpload upload;
    upload.version = mesh.version;
    std::tie(upload.boundsMin, upload.boundsMax) = mesh.Bounds();
    upload.solid = std::none_of(mesh.vertices.begin(), mesh.vertices.end(),
                                [](const Vertex& v) { return v.color.a < 0.01f; }) &&
                   std::none_of(mesh.instances.begin(), mesh.instances.end(),
                                [](const MeshInstance& i) { return i.Tint().a < 0.01f; });
    // The driver keeps its own copy of what goes up: the packed form is half the size.
    upload.vertices = PackVertices(mesh.vertices);
    // Large meshes (a field of grass) go up in spatial chunks that are culled one by one: ranges of
    // triangles, or of instances.
    if (!mesh.instances.empty()) {
        *chunked = SplitInstancesIntoChunks(mesh);
        upload.chunks = chunked->chunks;
        upload.indices = PackIndices(std::vector<uint32_t>(
            mesh.indices.begin(),
            mesh.indices.begin() + static_cast<std::ptrdiff_t>(mesh.indices.size() / 3 * 3)));
        return upload;
    }
    ChunkedIndices byTriangles = SplitIntoChunks(mesh);
    upload.chunks = std::move(byTriangles.chunks);
    upload.indices = PackIndices(byTriangles.indices);
    return upload;
}

}  // namespace

MeshUpload PrepareMeshUpload(const Mesh& mesh) {
    ChunkedInstances chunked;
    MeshUpload upload = PrepareAllButInstances(mesh, &chunked);
    upload.instances.reserve(chunked.order.size());
    for (uint32_t i : chunked.order) upload.instances.push_back(mesh.instances[i]);
    return upload;
}

MeshUpload PrepareMeshUploadAndRelease(Mesh& mesh) {
    if (mesh.keepVertices) return PrepareMeshUpload(mesh);
    ChunkedInstances chunked;
    MeshUpload upload = PrepareAllButInstances(mesh, &chunked);
    Reorder(mesh.instances, chunked.order);
    mesh.ReleaseVertices(&upload.instances);
    return upload;
}

}  // namespace quill::platform
