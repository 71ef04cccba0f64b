// What a mesh keeps on the CPU once its vertices are on the GPU.
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace quill::platform {
namespace {

// Released, a mesh keeps its bounds and vertex count; the outline only where something asked for it.
TEST(Mesh, ReleasedVerticesLeaveTheBoundsAndTheOutlineWhenAsked) {
    for (const bool keepOutline : {false, true}) {
        SCOPED_TRACE(keepOutline ? "outline kept" : "nothing kept");
        auto box = shapes::Box({2.0f, 1.0f, 4.0f});
        box->keepOutline = keepOutline;
        const glm::vec3 lo = box->BoundsMin(), hi = box->BoundsMax();
        const MeshOutline before = box->Outline();
        const size_t vertexCount = box->vertices.size();
        EXPECT_TRUE(box->HasOutline());

        box->ReleaseVertices();
        EXPECT_TRUE(box->Released());
        EXPECT_TRUE(box->vertices.empty());
        EXPECT_TRUE(box->indices.empty());
        EXPECT_EQ(box->vertices.capacity(), 0u);
        EXPECT_EQ(box->VertexCount(), vertexCount);
        EXPECT_EQ(box->BoundsMin(), lo);
        EXPECT_EQ(box->BoundsMax(), hi);
        EXPECT_EQ(box->HasOutline(), keepOutline);
        const MeshOutline after = box->Outline();
        EXPECT_EQ(after.positions, keepOutline ? before.positions : std::vector<glm::vec3>{});
        EXPECT_EQ(after.indices, keepOutline ? before.indices : std::vector<uint32_t>{});
        // Asking after the release is too late; a second release keeps what the first left.
        box->keepOutline = true;
        box->ReleaseVertices();
        EXPECT_EQ(box->HasOutline(), keepOutline);
        EXPECT_EQ(box->Outline().positions, after.positions);
        EXPECT_EQ(box->BoundsMax(), hi);
    }
}

// The outline's triangles face where their vertex normals point, so navigation needs no normals.
TEST(Mesh, OutlineWindsTrianglesTowardsTheirNormals) {
    struct Case {
        const char* name;
        glm::vec3 normal;
        std::vector<uint32_t> indices;
        std::vector<uint32_t> expected;
    };
    // Vertices 0, 1, 2 on the XZ plane; 0 -> 2 -> 1 is counter-clockwise seen from +Y.
    const Case cases[] = {
        {"wound towards the normals", {0, 1, 0}, {0, 2, 1}, {0, 2, 1}},
        {"wound against the normals", {0, 1, 0}, {0, 1, 2}, {0, 2, 1}},
        {"normals pointing down", {0, -1, 0}, {0, 2, 1}, {0, 1, 2}},
        {"no normals keeps the winding", {0, 0, 0}, {0, 1, 2}, {0, 1, 2}},
        {"an index past the vertices drops its triangle", {0, 1, 0}, {0, 2, 1, 0, 1, 7}, {0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)})
            mesh.vertices.push_back({p, c.normal, {0, 0}, glm::vec4(1)});
        mesh.indices = c.indices;
        mesh.keepOutline = true;
        EXPECT_EQ(mesh.Outline().indices, c.expected);
        mesh.ReleaseVertices();
        EXPECT_EQ(mesh.Outline().indices, c.expected);
    }
}

// An instanced mesh has the bounds, outline and vertex count of its copies merged into one mesh, and its
// release frees the instances too.
TEST(Mesh, InstancesCountAsTheirCopiesMergedIntoOneMesh) {
    auto box = shapes::Box({0.2f, 0.4f, 0.2f});
    box->keepOutline = true;
    Mesh merged;
    const glm::mat4 moves[] = {glm::translate(glm::mat4(1), {1, 0, 0}),
                               glm::rotate(glm::translate(glm::mat4(1), {0, 0, -2}), 0.7f, {0, 1, 0}),
                               glm::scale(glm::translate(glm::mat4(1), {0, 1, 0}), {1, 2, 1})};
    for (const glm::mat4& m : moves) {
        box->instances.emplace_back(m, glm::vec4(0.5f));
        // The copy as the instance keeps it (its turn and scale in half floats).
        shapes::Append(merged, *box, glm::mat4(box->instances.back().Transform()));
    }
    EXPECT_EQ(box->VertexCount(), merged.vertices.size());
    // The instances' boxes are whole boxes moved: they hold the merged mesh's and may be a little larger.
    const auto [lo, hi] = box->Bounds();
    EXPECT_TRUE(glm::all(glm::lessThanEqual(lo, merged.BoundsMin() + 1e-5f)));
    EXPECT_TRUE(glm::all(glm::lessThanEqual(merged.BoundsMax() - 1e-5f, hi)));
    EXPECT_NEAR(hi.y, 1.4f, 1e-5f);
    EXPECT_NEAR(lo.z, -2.0f - 0.1f * (std::cos(0.7f) + std::sin(0.7f)), 1e-4f);
    const MeshOutline outline = box->Outline();
    EXPECT_EQ(outline.indices, merged.Outline().indices);
    ASSERT_EQ(outline.positions.size(), merged.vertices.size());
    for (size_t i = 0; i < outline.positions.size(); ++i)
        EXPECT_LT(glm::distance(outline.positions[i], merged.vertices[i].position), 1e-5f);

    box->ReleaseVertices();
    EXPECT_TRUE(box->instances.empty());
    EXPECT_EQ(box->instances.capacity(), 0u);
    EXPECT_EQ(box->VertexCount(), merged.vertices.size());
    EXPECT_EQ(box->Bounds(), std::pair(lo, hi));
    EXPECT_EQ(box->Outline().indices, outline.indices);
}

}  // namespace
}  // namespace quill::platform
