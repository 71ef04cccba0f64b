// Ground collection (which side of a mesh is up) and convex outlines.
#include "platform/nav/nav_geometry.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/nav/nav_mesh_data.h"
#include "platform/render/mesh.h"

namespace quill::platform {
namespace {

// Checks the two pure geometry steps under a bake, and what the mesh builder refuses. Outlines go
// through the convex hull and are judged by corner count and by the sign of their area. Ground
// meshes are collected under various poses, both from full vertices and from the outline kept
// after release, and must give equal triangles that face the right way before they are handed to
// the builder.
float SignedArea(const std::vector<glm::vec2>& polygon) {
    float area = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2& a = polygon[i];
        // The modulo joins the last corner back to the first, so the outline is closed without
        // repeating a point.
        const glm::vec2& b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // Positive for counter-clockwise corners. The clockwise triangle (0,0), (0,1), (1,0) used
    // below sums to -1 and gives -0.5, so its hull must have turned it round.
    return area * 0.5f;
}

TEST(ConvexHull, KeepsOnlyTheCornersCounterClockwise) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
        size_t corners;
    };
    const Case cases[] = {
        {"square with inner and edge points", {{0, 0}, {2, 0}, {1, 0}, {2, 2}, {1, 1}, {0, 2}, {0, 1}}, 4},
        {"triangle given clockwise", {{0, 0}, {0, 1}, {1, 0}}, 3},
        {"repeated point", {{1, 1}, {1, 1}, {1, 1}}, 1},
        {"segment", {{0, 0}, {1, 1}, {2, 2}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<glm::vec2> hull = ConvexHull(c.points);
        EXPECT_EQ(hull.size(), c.corners);
        // One or two corners enclose no area, so a direction is only defined from three upward.
        if (hull.size() >= 3) {
            EXPECT_GT(SignedArea(hull), 0.0f);
        }
    }
}

// Recast walks on triangles whose cross(b - a, c - a) points up; the engine's meshes are wound the same
// way, but imported or mirrored ones may not be, so the vertex normals decide.
TEST(NavGeometry, GroundFacesUpWhicheverWayItIsWound) {
    auto reversed = shapes::Plane(4, 4, 2);
    // Swapping two corners of each triangle reverses its winding but leaves the vertex normals
    // pointing up, so the two disagree.
    for (size_t i = 0; i < reversed->indices.size(); i += 3)
        std::swap(reversed->indices[i + 1], reversed->indices[i + 2]);
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        glm::mat4 pose;
        bool facesUp;
    };
    // The mirror flips the winding and leaves the normals up, so the ground still counts. The half
    // turn about x takes the normals down with it, and that plane has to stay facing down.
    const Case cases[] = {
        {"plane as built", shapes::Plane(4, 4, 2), glm::mat4(1.0f), true},
        {"plane wound the other way", reversed, glm::mat4(1.0f), true},
        {"plane mirrored by its scale", shapes::Plane(4, 4, 2), glm::scale(glm::mat4(1.0f), {-1, 1, 1}),
         true},
        {"plane turned upside down", shapes::Plane(4, 4, 2),
         glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), {1, 0, 0}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavGeometry geometry;
        geometry.AddGround(*c.mesh, c.pose, 0);
        ASSERT_EQ(geometry.TriangleCount(), c.mesh->indices.size() / 3);
        // Once drawn, walkable ground keeps only its outline on the CPU; the ground baked from it is the
        // same.
        Mesh uploaded = *c.mesh;
        // Must be set before the release, which otherwise leaves no outline to collect from. The
        // work is done on a copy because the case's own mesh is still read.
        uploaded.keepOutline = true;
        uploaded.ReleaseVertices();
        NavGeometry fromOutline;
        fromOutline.AddGround(uploaded, c.pose, 0);
        EXPECT_EQ(fromOutline, geometry);
        for (size_t t = 0; t < geometry.TriangleCount(); ++t) {
            // Corner k of triangle t: triangles holds three vertex indices per triangle, and
            // vertices three floats per vertex.
            auto at = [&](int k) {
                const float* p = &geometry.vertices[geometry.triangles[t * 3 + k] * 3];
                return glm::vec3(p[0], p[1], p[2]);
            };
            // With corners (0,0,0), (0,0,1) and (1,0,0) the cross product's y is 1, which is up;
            // swapping the last two gives -1.
            float up = glm::cross(at(1) - at(0), at(2) - at(0)).y;
            EXPECT_EQ(up > 0.0f, c.facesUp) << "triangle " << t;
        }
        std::string error;
        // Ground that faces only down leaves nothing to walk on, so the build is refused.
        EXPECT_EQ(NavMeshData::Build(NavBuildSettings{}, geometry, &error) != nullptr, c.facesUp) << error;
    }
}

TEST(NavMeshData, RefusesToBuildFromNothingOrFromBadSettings) {
    NavGeometry ground;
    ground.AddGround(*shapes::Plane(4, 4), glm::mat4(1.0f), 0);
    NavBuildSettings zeroCells;
    zeroCells.cellSize = 0.0f;
    std::string error;
    EXPECT_EQ(NavMeshData::Build(NavBuildSettings{}, NavGeometry{}, &error), nullptr);
    EXPECT_FALSE(error.empty());
    // Emptied so that the second refusal has to write its own message.
    error.clear();
    EXPECT_EQ(NavMeshData::Build(zeroCells, ground, &error), nullptr);
    EXPECT_FALSE(error.empty());
    // The same ground builds with default settings, so the zero cell size alone caused the refusal
    // above. The error argument can be left out.
    EXPECT_NE(NavMeshData::Build(NavBuildSettings{}, ground), nullptr);
}

}  // namespace
}  // namespace quill::platform
