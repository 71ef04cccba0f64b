// Shape builders, deformers and normal smoothing for the generator's meshes.
#include "model_gen/mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace quill::model_gen {

namespace {

// Samples parametric surfaces into indexed triangle meshes, then reshapes, filters, paints and
// merges them. The closed solids, tubes, lathes and tori are each a formula handed to
// SweepSurface, which lays out the vertex grid, adds triangles and ends with SmoothNormals.
// Deformers leave those normals stale, so the working order is build, deform, smooth, then paint,
// because Paint hands the normals to its callback. Append comes last when parts should keep their
// own shading, as smoothing a merged mesh also blends parts that touch at a vertex.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

// std::pow of a negative base with a fractional exponent is NaN, so the magnitude is raised and
// the sign put back: x = -0.25 with e = 0.5 gives -0.5. The exponent must be positive for 0 to
// stay 0.
float SignedPow(float x, float e) {
    const float magnitude = std::pow(std::fabs(x), e);
    return x < 0.0f ? -magnitude : magnitude;
}

// Exact zero at the grid ends, so pole vertices coincide and their triangles are recognised as degenerate.
float SinPi(int j, int n) {
    return (j == 0 || j == n) ? 0.0f : std::sin(kPi * float(j) / float(n));
}
// Exact ends also let Loft compute t as exactly 0 and 1 on its first and last rings.
float CosPi(int j, int n) {
    if (j == 0) return 1.0f;
    if (j == n) return -1.0f;
    return std::cos(kPi * float(j) / float(n));
}

}  // namespace

void Mesh::Append(const Mesh& other) {
    // Read before positions grow: it is the offset that moves the other mesh's indices past this
    // one's vertices. With 4 vertices here, their index 2 becomes 6.
    const auto base = static_cast<uint32_t>(positions.size());
    const bool withNormals = !normals.empty() || !other.normals.empty();
    const bool withColors = !colors.empty() || !other.colors.empty();
    const bool withUvs = !uvs.empty() || !other.uvs.empty();
    const size_t mine = positions.size();
    // Pads this mesh's own vertices first, so the other's attributes land beside their positions.
    // Appending 3 coloured vertices to 4 uncoloured ones gives 4 whites followed by the 3 copied
    // colours.
    if (withNormals) normals.resize(mine, glm::vec3(0, 1, 0));
    if (withColors) colors.resize(mine, glm::vec4(1));
    if (withUvs) uvs.resize(mine, glm::vec2(0));
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    auto fill = [&](auto& mineAttr, const auto& theirs, auto fallback) {
        if (theirs.empty()) {
            // Positions already hold both meshes here, so this size is the combined count.
            mineAttr.resize(positions.size(), fallback);
        } else {
            mineAttr.insert(mineAttr.end(), theirs.begin(), theirs.end());
        }
    };
    if (withNormals) fill(normals, other.normals, glm::vec3(0, 1, 0));
    if (withColors) fill(colors, other.colors, glm::vec4(1));
    if (withUvs) fill(uvs, other.uvs, glm::vec2(0));
    for (uint32_t index : other.indices) indices.push_back(base + index);
}

// Makes (uSegments + 1) * (vSegments + 1) vertices, 187 for 16 by 10; the seam column is stored
// twice so that it can carry both u = 0 and u = 1. Both counts must be at least 1, as they are
// divisors.
Mesh SweepSurface(int uSegments, int vSegments, const SurfaceFn& surface) {
    Mesh mesh;
    const int columns = uSegments + 1;
    for (int j = 0; j <= vSegments; ++j) {
        const float v = float(j) / float(vSegments);
        for (int i = 0; i <= uSegments; ++i) {
            const float u = float(i) / float(uSegments);
            mesh.positions.push_back(surface(u, v));
            mesh.uvs.emplace_back(u, v);
        }
    }
    auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = mesh.positions;
        // The comparison is exact: corners that differ by a rounding error still make a sliver
        // triangle, which is why builders need exact poles.
        if (p[a] == p[b] || p[b] == p[c] || p[a] == p[c]) return;
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    };
    for (int j = 0; j < vSegments; ++j) {
        for (int i = 0; i < uSegments; ++i) {
            const auto a = uint32_t(j * columns + i);
            const auto b = uint32_t(j * columns + i + 1);
            const auto c = uint32_t((j + 1) * columns + i + 1);
            const auto d = uint32_t((j + 1) * columns + i);
            // This order faces outward only while u turns from +x toward +z and v climbs; a
            // surface that reverses one of them comes out inside out.
            add(a, d, c);
            add(a, c, b);
        }
    }
    SmoothNormals(mesh);
    return mesh;
}

Mesh Ellipsoid(const glm::vec3& center, const glm::vec3& radii, int uSegments, int vSegments) {
    return Superellipsoid(center, radii, 1.0f, 1.0f, uSegments, vSegments);
}

// Both exponents must be positive, or the poles no longer shrink to a point. At 45 degrees around,
// an exponent of 0.18 lifts 0.71 to about 0.94 on both x and z, which pushes the ring out into a
// nearly square corner.
Mesh Superellipsoid(const glm::vec3& center, const glm::vec3& radii, float vertical, float around,
                    int uSegments, int vSegments) {
    // Evaluate on the grid indices so the poles are exact.
    std::vector<float> sinV(vSegments + 1), cosV(vSegments + 1);
    for (int j = 0; j <= vSegments; ++j) {
        sinV[j] = SinPi(j, vSegments);
        cosV[j] = CosPi(j, vSegments);
    }
    return SweepSurface(uSegments, vSegments, [&](float u, float v) {
        // Rounds back to the ring number; truncating could fall one ring short when j / vSegments
        // is slightly low in float.
        const int j = int(std::lround(v * float(vSegments)));
        const float s = SignedPow(sinV[j], vertical);
        const float c = SignedPow(cosV[j], vertical);
        const float angle = kTwoPi * u;
        return center + glm::vec3(radii.x * s * SignedPow(std::cos(angle), around), -radii.y * c,
                                  radii.z * s * SignedPow(std::sin(angle), around));
    });
}

Mesh Tube(int uSegments, int vSegments, const std::function<glm::vec3(float t)>& curve,
          const std::function<float(float t)>& radius, const glm::vec3& side) {
    return SweepSurface(uSegments, vSegments, [&](float u, float v) {
        const float e = 0.5f / float(vSegments);
        // The direction is a difference over half a ring step to each side, one-sided at the ends.
        // The curve must move within that span, or there is no length to normalise.
        const glm::vec3 along = glm::normalize(curve(std::min(1.0f, v + e)) - curve(std::max(0.0f, v - e)));
        // The same handedness as a loft's (x, y, z), so the triangles face outward.
        const glm::vec3 a = glm::normalize(glm::cross(along, side));
        // Already unit length, since a and along are perpendicular unit vectors. For a curve along
        // +y with side +z, a is +x and b is +z.
        const glm::vec3 b = glm::cross(a, along);
        // The end rings are forced to a point without asking the radius callback.
        const float r = (v <= 0.0f || v >= 1.0f) ? 0.0f : radius(v);
        const float angle = kTwoPi * u;
        return curve(v) + r * (std::cos(angle) * a + std::sin(angle) * b);
    });
}

Mesh Loft(int uSegments, int vSegments, const std::function<Section(float t)>& section) {
    std::vector<Section> rings(vSegments + 1);
    for (int j = 0; j <= vSegments; ++j) {
        // Cosine spacing: 4 segments put rings at t = 0, 0.146, 0.5, 0.854 and 1. The uvs still
        // hold the even v, so v = 0.25 belongs to t = 0.146.
        const float t = 0.5f - 0.5f * CosPi(j, vSegments);
        rings[j] = section(t);
    }
    return SweepSurface(uSegments, vSegments, [&](float u, float v) {
        const Section& s = rings[int(std::lround(v * float(vSegments)))];
        if (s.halfWidth == 0.0f && s.halfDepth == 0.0f) return s.center;
        const float angle = kTwoPi * u;
        return s.center + glm::vec3(s.halfWidth * std::cos(angle), 0.0f, s.halfDepth * std::sin(angle));
    });
}

float RoundEnds(float t, float exponent) {
    // Gives 0 at the ends whatever the exponent. Inside, t = 0.25 gives 0.84 for exponent 0.5 and
    // 0.93 for 0.2.
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    return std::pow(std::max(0.0f, std::sin(kPi * t)), exponent);
}

// Needs at least two profile points, one ring for each. Normals are averaged across every profile
// corner, so a crisp edge needs extra points close to it.
Mesh Lathe(const std::vector<glm::vec2>& profile, int segments) {
    const int last = int(profile.size()) - 1;
    return SweepSurface(segments, last, [&](float u, float v) {
        const glm::vec2 p = profile[size_t(std::lround(v * float(last)))];
        if (p.x == 0.0f) return glm::vec3(0.0f, p.y, 0.0f);
        const float angle = kTwoPi * u;
        return glm::vec3(p.x * std::cos(angle), p.y, p.x * std::sin(angle));
    });
}

// Here v circles the tube, starting at its outer side and rising first, so there are no poles; the
// two seams are joined only in the normals.
Mesh Torus(float ringRadius, float tubeRadius, int ringSegments, int tubeSegments) {
    return SweepSurface(ringSegments, tubeSegments, [&](float u, float v) {
        const float a = kTwoPi * u;
        const float b = kTwoPi * v;
        const glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
        return out * (ringRadius + tubeRadius * std::cos(b)) + glm::vec3(0, tubeRadius * std::sin(b), 0);
    });
}

void Deform(Mesh& mesh, const std::function<glm::vec3(const glm::vec3&)>& move) {
    for (auto& p : mesh.positions) p = move(p);
}

void Bend(Mesh& mesh, float length, float angle) {
    if (std::fabs(angle) < 1e-6f) return;
    // Radius of the arc that the axis is laid on, keeping its length. With length 1 and a quarter
    // turn it is 0.637, and the tip (0, 1, 0) moves to (0, 0.637, -0.637). Points below 0 or
    // beyond length continue round the same arc.
    const float radius = length / angle;
    Deform(mesh, [&](const glm::vec3& p) {
        const float theta = angle * p.y / length;
        const float s = std::sin(theta);
        const float c = std::cos(theta);
        return glm::vec3(p.x, radius * s + p.z * s, -radius * (1.0f - c) + p.z * c);
    });
}

void Taper(Mesh& mesh, float y0, float y1, float atStart, float atEnd) {
    Deform(mesh, [&](const glm::vec3& p) {
        // y0 and y1 must differ. Going from 1 at y = 0 to 0.5 at y = 2, a point at y = 1 is scaled
        // by 0.75.
        const float t = std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f);
        const float k = atStart + (atEnd - atStart) * t;
        return glm::vec3(p.x * k, p.y, p.z * k);
    });
}

Mesh KeepTriangles(
    const Mesh& mesh,
    const std::function<bool(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)>& keep) {
    Mesh out;
    // Maps old vertex to new, -1 until first used, so kept triangles go on sharing vertices.
    // Normals are copied as they were, so a cut edge keeps the shading it had in the whole mesh.
    std::vector<int64_t> remap(mesh.positions.size(), -1);
    auto use = [&](uint32_t i) {
        if (remap[i] < 0) {
            remap[i] = int64_t(out.positions.size());
            out.positions.push_back(mesh.positions[i]);
            if (!mesh.normals.empty()) out.normals.push_back(mesh.normals[i]);
            if (!mesh.colors.empty()) out.colors.push_back(mesh.colors[i]);
            if (!mesh.uvs.empty()) out.uvs.push_back(mesh.uvs[i]);
        }
        out.indices.push_back(uint32_t(remap[i]));
    };
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (!keep(mesh.positions[a], mesh.positions[b], mesh.positions[c])) continue;
        use(a);
        use(b);
        use(c);
    }
    return out;
}

void TransformMesh(Mesh& mesh, const glm::mat4& transform) {
    // The inverse transpose keeps normals perpendicular under uneven scaling: doubling x turns the
    // direction (1, 1, 0) into (0.5, 1, 0). The transform must be invertible, and as indices are
    // left alone, a mirroring one would turn triangles inward; MirroredX handles that case.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (auto& p : mesh.positions) p = glm::vec3(transform * glm::vec4(p, 1.0f));
    for (auto& n : mesh.normals) n = glm::normalize(normalMatrix * n);
}

Mesh MirroredX(const Mesh& mesh) {
    Mesh out = mesh;
    for (auto& p : out.positions) p.x = -p.x;
    for (auto& n : out.normals) n.x = -n.x;
    // Reflection reverses the winding, so two corners of each triangle are swapped to restore it.
    for (size_t i = 0; i + 2 < out.indices.size(); i += 3) std::swap(out.indices[i + 1], out.indices[i + 2]);
    return out;
}

void SmoothNormals(Mesh& mesh) {
    // Weld by position on a 1 micrometre lattice; the map is only looked up, never iterated.
    using Key = std::tuple<int64_t, int64_t, int64_t>;
    std::map<Key, size_t> slotOf;
    std::vector<size_t> slot(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const Key key{std::llround(double(p.x) * 1e6), std::llround(double(p.y) * 1e6),
                      std::llround(double(p.z) * 1e6)};
        // A new position takes the next slot number, while a repeated one keeps the slot it was
        // first given.
        auto [it, inserted] = slotOf.try_emplace(key, slotOf.size());
        slot[i] = it->second;
    }
    std::vector<glm::vec3> sum(slotOf.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // Left unnormalised on purpose: its length is twice the triangle's area, which supplies
        // the weighting.
        const glm::vec3 face =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        sum[slot[a]] += face;
        sum[slot[b]] += face;
        sum[slot[c]] += face;
    }
    mesh.normals.resize(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 n = sum[slot[i]];
        const float length = glm::length(n);
        // Vertices with no triangles, or whose faces cancel out, get straight up instead of a
        // division by zero.
        mesh.normals[i] = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
    }
}

// Needs a normal for every vertex, so the mesh must have been smoothed first; PaintSolid has no
// such need.
void Paint(Mesh& mesh,
           const std::function<glm::vec4(const glm::vec3& position, const glm::vec3& normal)>& color) {
    mesh.colors.resize(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i)
        mesh.colors[i] = color(mesh.positions[i], mesh.normals[i]);
}

void PaintSolid(Mesh& mesh, const glm::vec3& color) {
    mesh.colors.assign(mesh.positions.size(), glm::vec4(color, 1.0f));
}

}  // namespace quill::model_gen
