// Chunking by a grid of triangle centroids, and the box-against-frustum test.
#include "platform/render/mesh_chunks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include <glm/common.hpp>

#include "platform/render/mesh.h"

namespace quill::platform {

namespace {

// Stable order of `centres` by the cell of a grid over their two widest axes with about `cellsWanted` cells
// (cells in proportion to the axes' extents), and the cell of each.
struct GridOrder {
    // `order` holds indices into the centres, sorted by cell, while `cell` is indexed by the
    // centre itself. The cell at place k is therefore cell[order[k]].
    std::vector<uint32_t> order;
    std::vector<int> cell;
};

GridOrder SortIntoGrid(const std::vector<glm::vec3>& centres, size_t cellsWanted) {
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& c : centres) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    // The floor keeps the divisions by an extent valid when all centres share a coordinate.
    const glm::vec3 extent = glm::max(hi - lo, glm::vec3(1e-6f));
    std::array<int, 3> axes = {0, 1, 2};
    std::sort(axes.begin(), axes.end(), [&](int a, int b) { return extent[a] > extent[b]; });
    const int a0 = axes[0], a1 = axes[1];
    // At most 1, as the axes are sorted widest first. Extents of 100 by 25 with 16 cells wanted
    // give a ratio of 0.25, n0 = sqrt(64) = 8 and n1 = 16 / 8 = 2, so cells are 12.5 on each side.
    const float ratio = extent[a1] / extent[a0];
    const int n0 =
        std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<float>(cellsWanted) / ratio))));
    const int n1 =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(cellsWanted) / static_cast<float>(n0))));
    // A centre on the upper edge would come out as n0 or n1, one past the last cell, hence the
    // min. Cells are numbered row by row: with n0 = 8, i = 3 and j = 1 give 11.
    auto cellOf = [&](const glm::vec3& c) {
        const int i =
            std::min(n0 - 1, static_cast<int>((c[a0] - lo[a0]) / extent[a0] * static_cast<float>(n0)));
        const int j =
            std::min(n1 - 1, static_cast<int>((c[a1] - lo[a1]) / extent[a1] * static_cast<float>(n1)));
        return j * n0 + i;
    };
    GridOrder out;
    out.cell.resize(centres.size());
    for (size_t t = 0; t < centres.size(); ++t) out.cell[t] = cellOf(centres[t]);
    out.order.resize(centres.size());
    std::iota(out.order.begin(), out.order.end(), 0u);
    // Stable, so what shares a cell keeps its drawing order.
    std::stable_sort(out.order.begin(), out.order.end(),
                     [&](uint32_t x, uint32_t y) { return out.cell[x] < out.cell[y]; });
    return out;
}

}  // namespace

// Reorders whole triangles so that those of one grid cell lie together, and makes one chunk per
// occupied cell. `trianglesPerChunk` is an average to aim for, not a limit, as crowded cells hold
// more. The vertices are not touched, and the indices must all be in range.
ChunkedIndices SplitIntoChunks(const Mesh& mesh, uint32_t trianglesPerChunk) {
    ChunkedIndices out;
    const size_t triangles = mesh.indices.size() / 3;
    // Reads the reordered indices in `out`, so it may only run once the chunk's indices and count
    // are complete.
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
    // Whole division: 1000 triangles at 400 per chunk want 2 cells, and 700 want 1, which is not
    // worth splitting. A target of 0 turns splitting off.
    const size_t cellsWanted = trianglesPerChunk ? triangles / trianglesPerChunk : 0;
    if (cellsWanted < 2) {
        out.indices.assign(mesh.indices.begin(),
                           mesh.indices.begin() + static_cast<std::ptrdiff_t>(triangles * 3));
        // Even a mesh without triangles gets this one chunk, with a count of 0 and its bounds at
        // the origin.
        out.chunks.push_back({0, static_cast<uint32_t>(out.indices.size())});
        boundsOf(out.chunks.back());
        return out;
    }
    std::vector<glm::vec3> centroids(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        centroids[t] =
            (mesh.vertices[mesh.indices[t * 3]].position + mesh.vertices[mesh.indices[t * 3 + 1]].position +
             mesh.vertices[mesh.indices[t * 3 + 2]].position) /
            3.0f;
    }
    const GridOrder grid = SortIntoGrid(centroids, cellsWanted);
    out.indices.reserve(triangles * 3);
    int current = -1;
    for (uint32_t t : grid.order) {
        // The order is sorted by cell, so a change of cell starts a new chunk and empty cells
        // produce none.
        if (grid.cell[t] != current) {
            current = grid.cell[t];
            out.chunks.push_back({static_cast<uint32_t>(out.indices.size()), 0});
        }
        out.indices.insert(out.indices.end(),
                           {mesh.indices[t * 3], mesh.indices[t * 3 + 1], mesh.indices[t * 3 + 2]});
        out.chunks.back().indexCount += 3;
    }
    for (MeshChunk& chunk : out.chunks) boundsOf(chunk);
    return out;
}

// Groups whole copies instead of triangles: the chunks share one index range and differ in their
// run of instances. Those runs count places in `out.order`, not in mesh.instances, so the
// instances must be laid out in that order to match. No instances give no chunks.
ChunkedInstances SplitInstancesIntoChunks(const Mesh& mesh, uint32_t trianglesPerChunk) {
    ChunkedInstances out;
    const auto indexCount = static_cast<uint32_t>(mesh.indices.size() / 3 * 3);
    const auto count = static_cast<uint32_t>(mesh.instances.size());
    // Each instance's box: the mesh's own box, moved.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const Vertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // Otherwise the inverted starting box would be moved and spread through the centres and
    // bounds.
    if (mesh.vertices.empty()) lo = hi = glm::vec3(0.0f);
    // Only the middles are kept for the sort: each box is moved again for its chunk's bounds.
    std::vector<glm::vec3> centres(count);
    for (uint32_t i = 0; i < count; ++i) {
        const auto [a, b] = MovedBounds(mesh.instances[i].Transform(), lo, hi);
        centres[i] = (a + b) * 0.5f;
    }
    // The target counts triangles over all copies: 1000 copies of 4 triangles at 1000 per chunk
    // want 4 cells.
    const size_t triangles = static_cast<size_t>(count) * (indexCount / 3);
    const size_t cellsWanted = trianglesPerChunk ? triangles / trianglesPerChunk : 0;
    GridOrder grid;
    if (cellsWanted < 2) {
        // One chunk is enough, so the copies keep their order and share cell 0, which lets the
        // loop below serve both cases.
        grid.order.resize(count);
        std::iota(grid.order.begin(), grid.order.end(), 0u);
        grid.cell.assign(count, 0);
    } else {
        grid = SortIntoGrid(centres, cellsWanted);
    }
    // Frees the centres before the chunks are built, as they are needed only for the sort.
    std::vector<glm::vec3>().swap(centres);
    out.order = std::move(grid.order);
    int current = -1;
    for (uint32_t at = 0; at < count; ++at) {
        const uint32_t i = out.order[at];
        if (grid.cell[i] != current) {
            current = grid.cell[i];
            // The bounds start inside out and are widened by each copy's box as it joins.
            out.chunks.push_back({0, indexCount, glm::vec3(1e30f), glm::vec3(-1e30f), at, 0});
        }
        MeshChunk& chunk = out.chunks.back();
        ++chunk.instanceCount;
        const auto [a, b] = MovedBounds(mesh.instances[i].Transform(), lo, hi);
        chunk.boundsMin = glm::min(chunk.boundsMin, a);
        chunk.boundsMax = glm::max(chunk.boundsMax, b);
    }
    return out;
}

// True only when all eight corners lie beyond the same clip plane. A box that is out of view but
// crosses several planes near a corner of the frustum can still give false, so the test may keep
// too much but does not drop a box that reaches into view.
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
                // Compares with w instead of dividing by it, which stays correct for corners
                // behind the eye, where w is negative. A corner with x = 3 and w = 2 is beyond the
                // right plane; one corner on the inner side is enough to clear the plane.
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
