// Ground triangles in world space, oriented by their normals, and convex obstacle outlines.
#include "platform/nav/nav_geometry.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/render/mesh.h"

namespace quill::platform {

namespace {

// Twice the signed area of triangle o, a, b: positive for a left turn with the second coordinate
// drawn upward, zero when the points are collinear. With o (0, 0), a (1, 0), b (0, 1) it is 1.
float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> points) {
    std::sort(points.begin(), points.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Only neighbours are compared, so this relies on the sort. The size check below then counts
    // distinct points.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return points;
    // Andrew's monotone chain: lower hull, then upper hull.
    std::vector<glm::vec2> hull(points.size() * 2);
    size_t k = 0;
    for (const glm::vec2& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // `lower` protects the finished lower hull from being popped. The walk starts at the last
    // point but one, because the last already ends the lower hull.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // The walk back pushes the first point again, so it is dropped here. For a unit square k ends
    // at 5 and four corners remain; three points in a row end at k = 3 and leave the two extremes.
    hull.resize(k - 1);
    return hull;
}

bool KeepOutlineForNavigation(Mesh& mesh) {
    mesh.keepOutline = true;
    return mesh.HasOutline();
}

NavFootprint NavFootprint::FromPoints(const std::vector<glm::vec3>& points) {
    NavFootprint footprint;
    // No points give an empty outline, which the build skips.
    if (points.empty()) return footprint;
    std::vector<glm::vec2> flat;
    flat.reserve(points.size());
    footprint.minY = footprint.maxY = points.front().y;
    for (const glm::vec3& p : points) {
        flat.emplace_back(p.x, p.z);
        footprint.minY = std::min(footprint.minY, p.y);
        footprint.maxY = std::max(footprint.maxY, p.y);
    }
    footprint.outline = ConvexHull(std::move(flat));
    return footprint;
}

void NavGeometry::AddGround(const Mesh& mesh, const glm::mat4& localToWorld, int area) {
    // The outline's triangles already face where their vertex normals point; a mirroring pose turns
    // that side inside out.
    const MeshOutline outline = mesh.Outline();
    if (outline.positions.empty() || outline.indices.size() < 3) return;
    // Taken before the new vertices are appended: with 12 floats present the base is 4, so outline
    // index 0 becomes 4.
    const int base = static_cast<int>(vertices.size() / 3);
    vertices.reserve(vertices.size() + outline.positions.size() * 3);
    for (const glm::vec3& local : outline.positions) {
        glm::vec3 p = glm::vec3(localToWorld * glm::vec4(local, 1.0f));
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
    }
    const bool mirrored = glm::determinant(glm::mat3(localToWorld)) < 0.0f;
    const uint8_t areaId = static_cast<uint8_t>(area + 1);
    // Trailing indices that do not complete a triangle are ignored, so `triangles` and `areas`
    // stay in step.
    for (size_t i = 0; i + 2 < outline.indices.size(); i += 3) {
        int a = base + static_cast<int>(outline.indices[i]);
        int b = base + static_cast<int>(outline.indices[i + 1]);
        int c = base + static_cast<int>(outline.indices[i + 2]);
        if (mirrored) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
        areas.push_back(areaId);
    }
}

}  // namespace quill::platform
