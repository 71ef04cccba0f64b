// Triangle meshes with the shape builders and deformers the model generator authors with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace quill::model_gen {

// Counter-clockwise triangles seen from outside; normals, colours and uvs are per vertex (or empty).
struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    // Adds the other mesh's triangles; attributes missing on one side are filled with defaults.
    void Append(const Mesh& other);
};

// A surface sampled on a (u, v) grid. u runs once around (x = cos, z = sin of 2*pi*u when seen from +y),
// v runs from the bottom end to the top end; triangles whose corners coincide (poles) are dropped.
using SurfaceFn = std::function<glm::vec3(float u, float v)>;
Mesh SweepSurface(int uSegments, int vSegments, const SurfaceFn& surface);

// Ellipsoid around `center` with the given half-axes.
Mesh Ellipsoid(const glm::vec3& center, const glm::vec3& radii, int uSegments, int vSegments);

// Superellipsoid: `vertical` < 1 flattens the top and bottom, `around` < 1 squares the cross-section.
Mesh Superellipsoid(const glm::vec3& center, const glm::vec3& radii, float vertical, float around,
                    int uSegments, int vSegments);

// One cross-section of a loft: an ellipse of the given half-extents around `center` in a plane of constant y.
struct Section {
    glm::vec3 center{0.0f};
    float halfWidth = 0.0f;  // along x
    float halfDepth = 0.0f;  // along z
};
// A solid swept along t in [0, 1]; sections of zero size at t = 0 and t = 1 close the ends. Rings are spaced
// more densely near the ends so rounded tips stay round.
Mesh Loft(int uSegments, int vSegments, const std::function<Section(float t)>& section);
// A loft's size profile that is 1 in the middle and closes at t = 0 and t = 1: sin(pi t)^exponent. Small
// exponents give blunt, rounded ends; 0.5 gives an ellipsoid's ends.
float RoundEnds(float t, float exponent);

// A thin tube along `curve` (t in [0, 1]) of `radius` (t in [0, 1]), closed where the radius is 0; `side` is
// a direction the curve never runs along, used to orient the cross-sections.
Mesh Tube(int uSegments, int vSegments, const std::function<glm::vec3(float t)>& curve,
          const std::function<float(float t)>& radius, const glm::vec3& side);

// Surface of revolution about +y from a (radius, height) profile listed bottom to top; an end whose radius
// is zero closes.
Mesh Lathe(const std::vector<glm::vec2>& profile, int segments);

// Torus in the xz plane around the origin.
Mesh Torus(float ringRadius, float tubeRadius, int ringSegments, int tubeSegments);

// Deformers move positions only; call SmoothNormals afterwards.
void Deform(Mesh& mesh, const std::function<glm::vec3(const glm::vec3&)>& move);
// Bends the +y axis (0 at y = 0 to `angle` radians at y = length) in the yz plane: positive angles bend
// toward -z.
void Bend(Mesh& mesh, float length, float angle);
// Scales x and z by a factor varying linearly from `atStart` (y = y0) to `atEnd` (y = y1), clamped outside.
void Taper(Mesh& mesh, float y0, float y1, float atStart, float atEnd);

// The triangles for which keep(a, b, c) holds (given their corner positions), with only the vertices they
// use.
Mesh KeepTriangles(
    const Mesh& mesh,
    const std::function<bool(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)>& keep);

// Applies an affine transform to positions and normals.
void TransformMesh(Mesh& mesh, const glm::mat4& transform);
// Mirrors x (a left part from a right one), keeping triangles facing outward.
Mesh MirroredX(const Mesh& mesh);
// Area-weighted vertex normals, shared by vertices at the same position so seams and poles shade smoothly.
void SmoothNormals(Mesh& mesh);
// Sets every vertex colour from its position and normal.
void Paint(Mesh& mesh,
           const std::function<glm::vec4(const glm::vec3& position, const glm::vec3& normal)>& color);
// Every vertex the one opaque colour.
void PaintSolid(Mesh& mesh, const glm::vec3& color);

}  // namespace quill::model_gen
