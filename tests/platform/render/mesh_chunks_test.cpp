// Chunks of large meshes: every triangle kept once, bounds that hold their triangles, and the view test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/render/mesh.h"
#include "platform/render/mesh_chunks.h"

namespace quill::platform {
namespace {

// A field of `count` small triangles in rows over x in [0, width) and z in [0, depth).
Mesh Field(int count, float width, float depth) {
    Mesh mesh;
    const int columns = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(count) * width / depth)));
    for (int i = 0; i < count; ++i) {
        const float x = width * static_cast<float>(i % columns) / static_cast<float>(columns);
        const float z =
            depth * static_cast<float>(i / columns) / static_cast<float>((count + columns - 1) / columns);
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back({{x, 0.0f, z}});
        mesh.vertices.push_back({{x + 0.01f, 0.0f, z}});
        mesh.vertices.push_back({{x, 0.05f, z + 0.01f}});
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
    }
    return mesh;
}

std::vector<std::array<uint32_t, 3>> Triangles(const std::vector<uint32_t>& indices) {
    std::vector<std::array<uint32_t, 3>> out;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        out.push_back({indices[i], indices[i + 1], indices[i + 2]});
    std::sort(out.begin(), out.end());
    return out;
}

TEST(MeshChunks, EveryTriangleLandsInExactlyOneChunkThatBoundsIt) {
    struct Case {
        int triangles;
        float width, depth;
        size_t minChunks, maxChunks;
    };
    const Case cases[] = {
        {100, 1.0f, 1.0f, 1, 1},       // small: one chunk, as it was
        {40000, 6.0f, 6.0f, 16, 24},   // a square field
        {40000, 12.0f, 1.0f, 12, 24},  // a long strip: cells along its length
    };
    for (const Case& c : cases) {
        const Mesh mesh = Field(c.triangles, c.width, c.depth);
        const ChunkedIndices chunked = SplitIntoChunks(mesh, 2048);
        SCOPED_TRACE(c.triangles);
        EXPECT_GE(chunked.chunks.size(), c.minChunks);
        EXPECT_LE(chunked.chunks.size(), c.maxChunks);
        EXPECT_EQ(Triangles(chunked.indices), Triangles(mesh.indices));
        uint32_t next = 0;
        for (const MeshChunk& chunk : chunked.chunks) {
            EXPECT_EQ(chunk.firstIndex, next);  // ranges follow each other without gaps
            next += chunk.indexCount;
            for (uint32_t i = chunk.firstIndex; i < chunk.firstIndex + chunk.indexCount; ++i) {
                const glm::vec3 p = mesh.vertices[chunked.indices[i]].position;
                EXPECT_TRUE(glm::all(glm::lessThanEqual(chunk.boundsMin, p)) &&
                            glm::all(glm::lessThanEqual(p, chunk.boundsMax)));
            }
        }
        EXPECT_EQ(next, chunked.indices.size());
    }
    // Below the size worth splitting, the order is kept too.
    const Mesh small = Field(100, 1.0f, 1.0f);
    EXPECT_EQ(SplitIntoChunks(small).indices, small.indices);
}

// Instances of a small shape (three triangles each) go into chunks as whole instances: each once, in ranges
// that follow each other, each chunk's bounds holding its instances' boxes, and every chunk drawing the
// whole shape.
TEST(MeshChunks, EveryInstanceLandsInExactlyOneChunkThatBoundsIt) {
    struct Case {
        int instances;
        size_t minChunks, maxChunks;
    };
    const Case cases[] = {{300, 1, 1}, {12000, 12, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instances);
        auto mesh = shapes::Cone(0.005f, 0.03f, 3);
        for (int i = 0; i < c.instances; ++i) {
            glm::mat4 m = glm::translate(
                glm::mat4(1), {static_cast<float>(i % 97) * 0.06f, 0.0f, static_cast<float>(i / 97) * 0.05f});
            m = glm::rotate(m, static_cast<float>(i), {0, 1, 0});
            mesh->instances.emplace_back(glm::scale(m, {1.0f, 1.0f + (i % 5) * 0.3f, 1.0f}));
        }
        const ChunkedInstances chunked = SplitInstancesIntoChunks(*mesh, 2048);
        EXPECT_GE(chunked.chunks.size(), c.minChunks);
        EXPECT_LE(chunked.chunks.size(), c.maxChunks);
        std::vector<uint32_t> seen = chunked.order;
        std::sort(seen.begin(), seen.end());
        for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], i);
        uint32_t next = 0;
        for (const MeshChunk& chunk : chunked.chunks) {
            EXPECT_EQ(chunk.firstInstance, next);
            EXPECT_EQ(chunk.firstIndex, 0u);
            EXPECT_EQ(chunk.indexCount, mesh->indices.size());
            next += chunk.instanceCount;
            for (uint32_t at = chunk.firstInstance; at < chunk.firstInstance + chunk.instanceCount; ++at) {
                const MeshInstance& instance = mesh->instances[chunked.order[at]];
                for (const Vertex& v : mesh->vertices) {
                    const glm::vec3 p = instance.Transform() * glm::vec4(v.position, 1.0f);
                    EXPECT_TRUE(glm::all(glm::lessThanEqual(chunk.boundsMin, p)) &&
                                glm::all(glm::lessThanEqual(p, chunk.boundsMax)));
                }
            }
        }
        EXPECT_EQ(next, mesh->instances.size());
    }
}

// Reordering in place puts each item where the order says, whatever cycles the order holds.
TEST(MeshChunks, ReorderingInPlaceFollowsTheOrder) {
    const std::vector<std::vector<uint32_t>> orders = {
        {}, {0}, {0, 1, 2, 3}, {3, 2, 1, 0}, {1, 2, 3, 0}, {2, 0, 1, 4, 3}, {4, 3, 0, 1, 2, 5}};
    for (const std::vector<uint32_t>& order : orders) {
        std::vector<std::string> items, expected;
        for (size_t i = 0; i < order.size(); ++i) items.push_back("item" + std::to_string(i));
        for (uint32_t from : order) expected.push_back(items[from]);
        std::vector<uint32_t> usedUp = order;
        Reorder(items, usedUp);
        EXPECT_EQ(items, expected);
    }
}

TEST(MeshChunks, BoxesOutsideTheViewAreToldApart) {
    // A camera at the origin looking down -Z with a 60 degree field of view.
    const glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 50.0f);
    struct Case {
        const char* what;
        glm::vec3 min, max;
        bool outside;
    };
    const Case cases[] = {
        {"ahead", {-0.5f, -0.5f, -6.0f}, {0.5f, 0.5f, -5.0f}, false},
        {"behind", {-0.5f, -0.5f, 4.0f}, {0.5f, 0.5f, 5.0f}, true},
        {"far to the left", {-20.0f, -0.5f, -6.0f}, {-10.0f, 0.5f, -5.0f}, true},
        {"beyond the far plane", {-0.5f, -0.5f, -70.0f}, {0.5f, 0.5f, -60.0f}, true},
        {"across the left edge", {-10.0f, -0.5f, -6.0f}, {-3.0f, 0.5f, -5.0f}, false},
        {"around the eye", {-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(BoxOutsideFrustum(viewProj, c.min, c.max), c.outside) << c.what;
}

}  // namespace
}  // namespace quill::platform
