// Spatial chunks of a large mesh, so the renderer can leave out the parts the camera does not see.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace quill::platform {

struct Mesh;

// A range of triangles, or of the instances of an instanced mesh (each drawing all of its triangles).
struct MeshChunk {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 1;
};

struct ChunkedIndices {
    std::vector<uint32_t> indices;  // the mesh's triangles, reordered so each chunk is one range
    std::vector<MeshChunk> chunks;  // in index order; one chunk for a small mesh
};

// Sorts the triangles of `mesh` into a grid over its two widest axes (by centroid), with cells of about
// `trianglesPerChunk` triangles, and gives each cell its range and bounds. Meshes with fewer triangles
// stay one chunk.
ChunkedIndices SplitIntoChunks(const Mesh& mesh, uint32_t trianglesPerChunk = 2048);

struct ChunkedInstances {
    std::vector<uint32_t> order;    // the mesh's instances, as indices into them, so each chunk is one range
    std::vector<MeshChunk> chunks;  // in instance order, each with all of the mesh's indices
};

// The same grid for the instances of an instanced mesh, by the middle of each instance's bounds, with cells
// of about `trianglesPerChunk` triangles of all their instances.
ChunkedInstances SplitInstancesIntoChunks(const Mesh& mesh, uint32_t trianglesPerChunk = 2048);

// Puts `items` in the order `order` gives (item `order[i]` goes to place i) without a second copy of them;
// `order` is used up.
template <class T>
void Reorder(std::vector<T>& items, std::vector<uint32_t>& order) {
    for (uint32_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        T first = std::move(items[start]);
        uint32_t at = start;
        for (uint32_t from = order[at]; from != start; from = order[at]) {
            items[at] = std::move(items[from]);
            order[at] = at;
            at = from;
        }
        items[at] = std::move(first);
        order[at] = at;
    }
}

// True when the box (in model space) lies wholly outside one of the clip planes of `modelViewProj`.
bool BoxOutsideFrustum(const glm::mat4& modelViewProj, const glm::vec3& boundsMin,
                       const glm::vec3& boundsMax);

}  // namespace quill::platform
