// NavGeometry: the world-space ground triangles and obstacle footprints a navigation mesh is built from.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace quill::platform {

struct Mesh;

// What an obstacle blocks: a convex outline on the ground plane (x, z), between two heights. Ground
// within the outline is closed to agents whose body would overlap the heights.
struct NavFootprint {
    std::vector<glm::vec2> outline;  // (x, z), counter-clockwise seen from above; may be a point or a segment
    float minY = 0.0f;
    float maxY = 0.0f;

    // The convex hull of world points seen from above, and their height range.
    static NavFootprint FromPoints(const std::vector<glm::vec3>& points);
    bool operator==(const NavFootprint&) const = default;
};

// Bakes read a mesh's outline long after the mesh is first drawn: asks it to keep the outline from then on.
// False when that is too late (the mesh was drawn and released without it), so its shape is gone.
bool KeepOutlineForNavigation(Mesh& mesh);

// Convex hull of points on a plane, counter-clockwise, without collinear points. Fewer than three points
// come back when they do not span an area.
std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> points);

struct NavGeometry {
    // Recast's layout: x, y, z per vertex; three vertex indices per triangle, wound so that
    // cross(b - a, c - a) points to the walkable side; one area per triangle (a walkable area + 1).
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<uint8_t> areas;
    std::vector<NavFootprint> obstacles;

    // Adds a mesh posed by `localToWorld` as ground of `area`.
    void AddGround(const Mesh& mesh, const glm::mat4& localToWorld, int area);
    size_t TriangleCount() const { return areas.size(); }
    bool operator==(const NavGeometry&) const = default;
};

}  // namespace quill::platform
