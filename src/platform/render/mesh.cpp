// Mesh bounds and primitive shapes.
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/packing.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace quill::platform {

namespace {

// The least and greatest of each coordinate over `items`; the origin for none.
template <class Items, class PositionOf>
std::pair<glm::vec3, glm::vec3> BoundsOf(const Items& items, PositionOf position) {
    if (items.empty()) return {glm::vec3(0.0f), glm::vec3(0.0f)};
    // The box starts inside out, so the first item sets both corners and later ones only widen it.
    // Without the return above, an empty list would hand this inverted box to the caller.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const auto& item : items) {
        lo = glm::min(lo, position(item));
        hi = glm::max(hi, position(item));
    }
    return {lo, hi};
}

}  // namespace

namespace {
// NaN and both infinities become 0 here, before any clamp: std::clamp would pass NaN on, and
// rounding NaN to an integer has no defined result.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
}  // namespace

// GLM matrices are indexed column first, so transform[c][r] lands in rows[r][c] and transform[3]
// is the move. Scale and turn are clamped to the largest finite half float, since a larger value
// would pack as infinity. The bottom row of the matrix is dropped, so only affine transforms
// survive.
MeshInstance::MeshInstance(const glm::mat4& transform, const glm::vec4& tint) {
    constexpr float HalfMax = 65504.0f;
    for (int r = 0; r < 3; ++r) {
        move[r] = Finite(transform[3][r]);
        for (int c = 0; c < 3; ++c)
            rows[r][c] = glm::packHalf1x16(std::clamp(Finite(transform[c][r]), -HalfMax, HalfMax));
        // The fourth half float carries nothing, but is written so that the bytes uploaded are
        // fixed.
        rows[r][3] = 0;
    }
    // Rounds to the nearest of 256 steps: a channel of 0.5 gives 127.5, stored as 128, which
    // Tint() returns as about 0.502.
    for (int i = 0; i < 4; ++i)
        this->tint[i] = static_cast<uint8_t>(std::lround(std::clamp(Finite(tint[i]), 0.0f, 1.0f) * 255.0f));
}

// Undoes the packing by gathering column c from the three rows. The move comes back exactly as
// stored, while turn and scale carry the rounding of half floats, so bounds and outlines built
// from this match the stored copy rather than the matrix it was made from.
glm::mat4x3 MeshInstance::Transform() const {
    glm::mat4x3 m;
    for (int c = 0; c < 3; ++c) {
        m[c] = {glm::unpackHalf1x16(rows[0][c]), glm::unpackHalf1x16(rows[1][c]),
                glm::unpackHalf1x16(rows[2][c])};
    }
    m[3] = move;
    return m;
}

glm::vec4 MeshInstance::Tint() const {
    return glm::vec4(tint[0], tint[1], tint[2], tint[3]) / 255.0f;
}

// Moves all eight corners, since a turn can make any of them the extreme one on an axis. The
// result encloses the moved box and may be looser than the shape inside it: a unit square turned
// by 45 degrees gets a box about 1.41 wide.
std::pair<glm::vec3, glm::vec3> MovedBounds(const glm::mat4x3& transform, const glm::vec3& lo,
                                            const glm::vec3& hi) {
    glm::vec3 min(1e30f), max(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the greater or lesser side per axis: i = 5 (binary 101)
        // takes hi.x, lo.y and hi.z.
        const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec3 p = transform * glm::vec4(corner, 1.0f);
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return {min, max};
}

std::pair<glm::vec3, glm::vec3> Mesh::Bounds() const {
    // The vertices are gone by now, so the box saved by ReleaseVertices() answers.
    if (released_) return releasedBounds_;
    const auto [lo, hi] = BoundsOf(vertices, [](const Vertex& v) { return v.position; });
    // Without vertices the box is the origin alone. It is returned as it is, not moved by the
    // instances, so an empty mesh has no extent wherever its copies stand.
    if (instances.empty() || vertices.empty()) return {lo, hi};
    glm::vec3 min(1e30f), max(-1e30f);
    for (const MeshInstance& instance : instances) {
        const auto [a, b] = MovedBounds(instance.Transform(), lo, hi);
        min = glm::min(min, a);
        max = glm::max(max, b);
    }
    return {min, max};
}

glm::vec3 Mesh::BoundsMin() const {
    return Bounds().first;
}

glm::vec3 Mesh::BoundsMax() const {
    return Bounds().second;
}

MeshOutline Mesh::Outline() const {
    if (released_) return outline_;
    if (!instances.empty()) {
        // The copies as one mesh; its outline orients each triangle by its normals, whatever a mirror did.
        Mesh copies;
        // `copies` gets no instances of its own, so the Outline() call on it takes the plain path
        // below and the recursion ends after one level.
        copies.vertices.reserve(vertices.size() * instances.size());
        for (const MeshInstance& instance : instances)
            shapes::Append(copies, *this, glm::mat4(instance.Transform()));
        return copies.Outline();
    }
    MeshOutline out;
    // Positions are copied one for one, including those no triangle uses, so the mesh's indices
    // stay valid in the outline without remapping.
    out.positions.reserve(vertices.size());
    for (const Vertex& v : vertices) out.positions.push_back(v.position);
    out.indices.reserve(indices.size() / 3 * 3);
    const size_t count = vertices.size();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle that names a vertex beyond the array is left out, so readers of the outline
        // can index its positions unchecked.
        if (a >= count || b >= count || c >= count) continue;
        const glm::vec3 face = glm::cross(vertices[b].position - vertices[a].position,
                                          vertices[c].position - vertices[a].position);
        // The face normal is compared with the sum of the three vertex normals; when they oppose,
        // swapping two corners reverses the winding. A sum of exactly zero leaves the order alone.
        if (glm::dot(face, vertices[a].normal + vertices[b].normal + vertices[c].normal) < 0.0f)
            std::swap(b, c);
        out.indices.insert(out.indices.end(), {a, b, c});
    }
    return out;
}

// Order matters: bounds, count and outline are all computed from the vertices and instances, so
// they are taken before the arrays go, and `released_` is set last because Bounds(), VertexCount()
// and Outline() switch to the saved values once it is true. A second call does nothing and leaves
// `takeInstances` untouched.
void Mesh::ReleaseVertices(std::vector<MeshInstance>* takeInstances) {
    if (released_) return;
    releasedBounds_ = Bounds();
    releasedVertexCount_ = VertexCount();
    if (keepOutline) {
        outline_ = Outline();
        outline_.positions.shrink_to_fit();
        outline_.indices.shrink_to_fit();
        keptOutline_ = true;
    }
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<Vertex>().swap(vertices);
    std::vector<uint32_t>().swap(indices);
    if (takeInstances) *takeInstances = std::move(instances);
    std::vector<MeshInstance>().swap(instances);
    released_ = true;
}

namespace shapes {

// Builds a grid of (n + 1) by (n + 1) vertices with two triangles per square. With n = 2 that is 9
// vertices and 8 triangles. A subdivision count below 1 is raised to 1, which also keeps the
// divisions by n valid.
std::shared_ptr<Mesh> Plane(float sizeX, float sizeZ, int subdivisions) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plane";
    int n = std::max(1, subdivisions);
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            float u = static_cast<float>(x) / n, v = static_cast<float>(z) / n;
            mesh->vertices.push_back(
                {{(u - 0.5f) * sizeX, 0.0f, (v - 0.5f) * sizeZ}, {0, 1, 0}, {u, v}, glm::vec4(1)});
        }
    }
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            uint32_t i = static_cast<uint32_t>(z * (n + 1) + x);
            uint32_t row = static_cast<uint32_t>(n + 1);
            // The first edge runs along +Z and the second along +X, whose cross product is +Y.
            // With n = 2 the first square gives 0, 3, 1 and 1, 3, 4.
            mesh->indices.insert(mesh->indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> Box(glm::vec3 size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    glm::vec3 h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // `a` must not be parallel to the normal, or the cross product below would be zero; the Y
        // faces therefore use X and the others Y.
        glm::vec3 a = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 b = glm::cross(n, a);
        // Each face has four vertices of its own, 24 in all, because corners shared between faces
        // would need three different normals.
        uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            glm::vec3 p = (n + a * c[0] + b * c[1]) * h;
            mesh->vertices.push_back({p, n, {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f}, glm::vec4(1)});
        }
        // Wind so the face is counter-clockwise seen from outside.
        glm::vec3 e1 = mesh->vertices[base + 1].position - mesh->vertices[base].position;
        glm::vec3 e2 = mesh->vertices[base + 2].position - mesh->vertices[base].position;
        // For positive sizes a, b and n form a right-handed set and the first order is taken. The
        // other serves a face that a negative size has mirrored within its plane.
        if (glm::dot(glm::cross(e1, e2), n) > 0) {
            mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            mesh->indices.insert(mesh->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> Ellipsoid(glm::vec3 radii, int rings, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Ellipsoid";
    for (int r = 0; r <= rings; ++r) {
        float phi = glm::pi<float>() * r / rings;
        // The last column repeats the first at u = 1, so the texture does not run backwards across
        // the seam.
        for (int s = 0; s <= segments; ++s) {
            float theta = glm::two_pi<float>() * s / segments;
            glm::vec3 unit(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            glm::vec3 p = unit * radii;
            // Dividing by the radii gives the true surface normal, which on a stretched shape
            // differs from the direction to the centre. The floor on the radii prevents division
            // by zero for a flattened axis.
            glm::vec3 n = glm::normalize(unit / glm::max(radii, glm::vec3(1e-6f)));
            mesh->vertices.push_back(
                {p, n, {static_cast<float>(s) / segments, static_cast<float>(r) / rings}, glm::vec4(1)});
        }
    }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            uint32_t i = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            mesh->indices.insert(mesh->indices.end(), {i, i + 1, i + row, i + 1, i + row + 1, i + row});
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> Sphere(float radius, int rings, int segments) {
    auto mesh = Ellipsoid(glm::vec3(radius), rings, segments);
    mesh->name = "Sphere";
    return mesh;
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cylinder";
    float h = height * 0.5f;
    // Vertices come in pairs, even indices at the bottom and odd ones at the top, which the index
    // arithmetic below relies on.
    for (int s = 0; s <= segments; ++s) {
        float t = glm::two_pi<float>() * s / segments;
        glm::vec3 n(std::cos(t), 0, std::sin(t));
        float u = static_cast<float>(s) / segments;
        mesh->vertices.push_back({n * radius + glm::vec3(0, -h, 0), n, {u, 1}, glm::vec4(1)});
        mesh->vertices.push_back({n * radius + glm::vec3(0, h, 0), n, {u, 0}, glm::vec4(1)});
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t i = static_cast<uint32_t>(s * 2);
        mesh->indices.insert(mesh->indices.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
    }
    // The caps repeat the rim with normals along Y; sharing the side's vertices would shade the
    // edge as if it were round.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? h : -h;
        glm::vec3 n(0, cap ? 1.0f : -1.0f, 0);
        uint32_t center = static_cast<uint32_t>(mesh->vertices.size());
        mesh->vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}, glm::vec4(1)});
        for (int s = 0; s <= segments; ++s) {
            float t = glm::two_pi<float>() * s / segments;
            mesh->vertices.push_back(
                {{std::cos(t) * radius, y, std::sin(t) * radius}, n, {0.5f, 0.5f}, glm::vec4(1)});
        }
        for (int s = 0; s < segments; ++s) {
            uint32_t a = center + 1 + static_cast<uint32_t>(s);
            // Seen from above, growing angles run from +X to +Z, clockwise, so the top cap takes
            // the rim backwards and the bottom cap forwards.
            if (cap) {
                mesh->indices.insert(mesh->indices.end(), {center, a + 1, a});
            } else {
                mesh->indices.insert(mesh->indices.end(), {center, a, a + 1});
            }
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cone";
    // A normal with height radius / height stands at right angles to the slanted side. The floor
    // on the height avoids dividing by zero.
    float slope = radius / std::max(height, 1e-6f);
    // Its texture coordinates do not run around it, so the seam needs no second column of vertices (a
    // field of grass is thousands of these).
    for (int s = 0; s < segments; ++s) {
        float t = glm::two_pi<float>() * s / segments;
        glm::vec3 n = glm::normalize(glm::vec3(std::cos(t), slope, std::sin(t)));
        mesh->vertices.push_back({{std::cos(t) * radius, 0, std::sin(t) * radius}, n, {0, 1}, glm::vec4(1)});
        // The tip is repeated per segment so that each copy has its own normal. No base is built,
        // so the cone is open underneath.
        mesh->vertices.push_back({{0, height, 0}, n, {0, 0}, glm::vec4(1)});
    }
    for (int s = 0; s < segments; ++s) {
        // The remainder joins the last segment to the first: with 24 segments, s = 23 gives next =
        // 0.
        uint32_t i = static_cast<uint32_t>(s * 2), next = static_cast<uint32_t>((s + 1) % segments * 2);
        mesh->indices.insert(mesh->indices.end(), {i, i + 1, next});
    }
    return mesh;
}

std::shared_ptr<Mesh> Disc(float radius, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Disc";
    mesh->vertices.push_back({{0, 0, 0}, {0, 1, 0}, {0.5f, 0.5f}, glm::vec4(1)});
    for (int s = 0; s <= segments; ++s) {
        float t = glm::two_pi<float>() * s / segments;
        mesh->vertices.push_back({{std::cos(t) * radius, 0, std::sin(t) * radius},
                                  {0, 1, 0},
                                  {0.5f + std::cos(t) * 0.5f, 0.5f + std::sin(t) * 0.5f},
                                  glm::vec4(1)});
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t a = 1 + static_cast<uint32_t>(s);
        // The rim is taken backwards to face +Y. Its repeated last vertex lets a + 1 be used
        // without wrapping round.
        mesh->indices.insert(mesh->indices.end(), {0, a + 1, a});
    }
    return mesh;
}

// Copies vertices and triangles only; the instances of `part` are ignored. `into` and `part` must
// be different meshes, since growing one array while reading it would invalidate the loop.
void Append(Mesh& into, const Mesh& part, const glm::mat4& transform, const glm::vec4& tint) {
    // Taken before anything is added, so the part's index 0 maps to its first copied vertex.
    uint32_t base = static_cast<uint32_t>(into.vertices.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven scale; the
    // transform must be invertible for it to exist.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (const Vertex& v : part.vertices) {
        Vertex out = v;
        out.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        out.normal = glm::normalize(normalMatrix * v.normal);
        out.color = v.color * tint;
        into.vertices.push_back(out);
    }
    // A mirroring transform turns the winding inside out; keep faces counter-clockwise from outside.
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        uint32_t a = base + part.indices[i], b = base + part.indices[i + 1], c = base + part.indices[i + 2];
        if (mirrored) std::swap(b, c);
        into.indices.insert(into.indices.end(), {a, b, c});
    }
    // Marks the mesh as edited, so the renderer uploads it again.
    ++into.version;
}

}  // namespace shapes
}  // namespace quill::platform
