// Chunking by a grid of triangle centroids, and the box-against-frustum test.
#include "platform/render/mesh_chunks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include <glm/common.hpp>

#include "platform/render/mesh.h"

namespace quill::platform {

// Groups a mesh's triangles by where their centroids fall in a two-dimensional grid, then writes
// them out cell by cell so that each occupied cell becomes one contiguous index range with its own
// box. The vertices are read but not moved, so the reordered indices still refer to the mesh's own
// vertex array. The frustum test works on any box and matrix: it carries the eight corners into
// clip space and compares them with one plane at a time.
ChunkedIndices SplitIntoChunks(const Mesh& mesh, uint32_t trianglesPerChunk) {
    ChunkedIndices out;
    // Integer division drops one or two leftover indices, so the output holds whole triangles.
    const size_t triangles = mesh.indices.size() / 3;
    // Reads the reordered indices in `out`, so a chunk's range must be written before this is
    // called. An empty chunk gets a zero box instead of the inverted starting values.
    auto boundsOf = [&](MeshChunk& chunk) {
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (uint32_t i = chunk.firstIndex; i < chunk.firstIndex + chunk.indexCount; ++i) {
            const glm::vec3& p = mesh.vertices[out.indices[i]].position;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        chunk.boundsMin = chunk.indexCount ? lo : glm::vec3(0.0f);
        chunk.boundsMax = chunk.indexCount ? hi : glm::vec3(0.0f);
    };
    // With 2048 per chunk, 10000 triangles ask for 4 cells, while 4095 give 1 and stay whole. A
    // size of zero also means one chunk.
    const size_t cellsWanted = trianglesPerChunk ? triangles / trianglesPerChunk : 0;
    if (cellsWanted < 2) {
        out.indices.assign(mesh.indices.begin(),
                           mesh.indices.begin() + static_cast<std::ptrdiff_t>(triangles * 3));
        out.chunks.push_back({0, static_cast<uint32_t>(out.indices.size())});
        boundsOf(out.chunks.back());
        return out;
    }
    std::vector<glm::vec3> centroids(triangles);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (size_t t = 0; t < triangles; ++t) {
        centroids[t] =
            (mesh.vertices[mesh.indices[t * 3]].position + mesh.vertices[mesh.indices[t * 3 + 1]].position +
             mesh.vertices[mesh.indices[t * 3 + 2]].position) /
            3.0f;
        lo = glm::min(lo, centroids[t]);
        hi = glm::max(hi, centroids[t]);
    }
    // The two widest axes get cells in proportion to their extents.
    const glm::vec3 extent = glm::max(hi - lo, glm::vec3(1e-6f));
    std::array<int, 3> axes = {0, 1, 2};
    std::sort(axes.begin(), axes.end(), [&](int a, int b) { return extent[a] > extent[b]; });
    const int a0 = axes[0], a1 = axes[1];
    const float ratio = extent[a1] / extent[a0];
    // Makes cells roughly square: 8 cells over extents 20 and 10 give ratio 0.5, n0 = sqrt(16) = 4
    // and n1 = 8 / 4 = 2, so each cell is 5 by 5.
    const int n0 =
        std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<float>(cellsWanted) / ratio))));
    const int n1 =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(cellsWanted) / static_cast<float>(n0))));
    // A centroid on the upper edge has fraction 1, which would index one past the last cell; the
    // min puts it in the last one.
    auto cellOf = [&](const glm::vec3& c) {
        const int i =
            std::min(n0 - 1, static_cast<int>((c[a0] - lo[a0]) / extent[a0] * static_cast<float>(n0)));
        const int j =
            std::min(n1 - 1, static_cast<int>((c[a1] - lo[a1]) / extent[a1] * static_cast<float>(n1)));
        return j * n0 + i;
    };
    std::vector<int> cell(triangles);
    for (size_t t = 0; t < triangles; ++t) cell[t] = cellOf(centroids[t]);
    std::vector<uint32_t> order(triangles);
    std::iota(order.begin(), order.end(), 0u);
    // Stable, so triangles keep their drawing order inside a cell.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return cell[x] < cell[y]; });
    out.indices.reserve(triangles * 3);
    // No cell has number -1, so the first triangle opens a chunk. Cells without triangles produce
    // none.
    int current = -1;
    for (uint32_t t : order) {
        if (cell[t] != current) {
            current = cell[t];
            out.chunks.push_back({static_cast<uint32_t>(out.indices.size()), 0});
        }
        out.indices.insert(out.indices.end(),
                           {mesh.indices[t * 3], mesh.indices[t * 3 + 1], mesh.indices[t * 3 + 2]});
        out.chunks.back().indexCount += 3;
    }
    for (MeshChunk& chunk : out.chunks) boundsOf(chunk);
    return out;
}

// A true result is certain, but false can also come from an unseen box near a frustum corner, when
// no single plane has all eight corners outside.
bool BoxOutsideFrustum(const glm::mat4& mvp, const glm::vec3& boundsMin, const glm::vec3& boundsMax) {
    std::array<glm::vec4, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p((i & 1) ? boundsMax.x : boundsMin.x, (i & 2) ? boundsMax.y : boundsMin.y,
                          (i & 4) ? boundsMax.z : boundsMin.z);
        corners[static_cast<size_t>(i)] = mvp * glm::vec4(p, 1.0f);
    }
    // Each clip plane: -w <= x, y, z <= w.
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            bool allOut = true;
            for (const glm::vec4& c : corners) {
                // Comparing with w avoids dividing by it, so corners behind the eye need no
                // special case. For side -1, x = -3 and w = 2 give 3 <= 2, which is false: that
                // corner is outside the left plane.
                if (side * c[axis] <= c.w) {
                    allOut = false;
                    break;
                }
            }
            if (allOut) return true;
        }
    }
    return false;
}

}  // namespace quill::platform
