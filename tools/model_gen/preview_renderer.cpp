// Rasterises triangles with a depth buffer, perspective-correct attributes and supersampling.
#include "model_gen/preview_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace quill::model_gen {

namespace {

// Poses an asset's nodes, draws the result in software and can lay several pictures out on one
// sheet. NodeWorldMatrices samples the animation channels and chains the node transforms; the
// matrices it returns, one per node in node order, are what RenderPreview expects. RenderPreview
// fills supersampled colour and depth buffers with the background and floor first, then the
// triangles, and finally averages them down to the output size. ContactSheet copies finished
// pictures side by side.
glm::vec4 SampleChannel(const Channel& channel, float time) {
    const auto& t = channel.times;
    // Times outside the keys hold the first or last value. A channel needs at least one key; with
    // exactly one, these two tests always return, so the search below has a next key to look at.
    if (time <= t.front()) return channel.values.front();
    if (time >= t.back()) return channel.values.back();
    size_t i = 0;
    while (t[i + 1] < time) ++i;
    if (channel.step) return channel.values[i];
    // The search leaves t[i] < time <= t[i + 1], so the divisor is positive even when keys share a
    // time. With keys at 0.0 and 0.5, time 0.2 gives s = 0.4.
    const float s = (time - t[i]) / (t[i + 1] - t[i]);
    const glm::vec4 a = channel.values[i], b = channel.values[i + 1];
    if (channel.path != ChannelPath::Rotation) return a + (b - a) * s;
    // Channel values hold x, y, z, w, while the quaternion constructor takes w first.
    const glm::quat qa(a.w, a.x, a.y, a.z);
    glm::quat qb(b.w, b.x, b.y, b.z);
    // A quaternion and its negative are the same rotation; flipping one when the dot product is
    // negative turns the shorter way round.
    const glm::quat q = glm::slerp(qa, glm::dot(qa, qb) < 0.0f ? -qb : qb, s);
    return {q.x, q.y, q.z, q.w};
}

// Nearest-pixel lookup with repeating coordinates. Without an image it returns white, which leaves
// the colour it multiplies unchanged.
struct Texel {
    const Image* image = nullptr;
    glm::vec3 Sample(const glm::vec2& uv) const {
        if (image == nullptr) return glm::vec3(1.0f);
        // Subtracting the floor wraps negative coordinates too: -0.25 becomes 0.75.
        const float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
        // A tiny negative coordinate can wrap to exactly 1.0 in float, which would index one past
        // the last column without the clamp.
        const int x = std::clamp(int(u * float(image->width)), 0, image->width - 1);
        const int y = std::clamp(int(v * float(image->height)), 0, image->height - 1);
        const uint8_t* p = &image->rgba[(size_t(y) * size_t(image->width) + size_t(x)) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
};

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line from a
// to b the point lies. RenderPreview uses it for facing, coverage and weights.
float Edge(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

std::vector<glm::mat4> NodeWorldMatrices(const Asset& asset, int animation, float time) {
    std::vector<glm::vec3> t(asset.nodes.size()), s(asset.nodes.size());
    std::vector<glm::quat> r(asset.nodes.size());
    // Starting from the nodes' own transforms means that whatever the animation has no channel for
    // keeps its resting value.
    for (size_t i = 0; i < asset.nodes.size(); ++i) {
        t[i] = asset.nodes[i].translation;
        r[i] = asset.nodes[i].rotation;
        s[i] = asset.nodes[i].scale;
    }
    if (animation >= 0) {
        for (const auto& channel : asset.animations[size_t(animation)].channels) {
            const glm::vec4 v = SampleChannel(channel, time);
            const size_t n = size_t(channel.node);
            if (channel.path == ChannelPath::Translation) t[n] = glm::vec3(v);
            if (channel.path == ChannelPath::Scale) s[n] = glm::vec3(v);
            if (channel.path == ChannelPath::Rotation) r[n] = glm::quat(v.w, v.x, v.y, v.z);
        }
    }
    std::vector<glm::mat4> world(asset.nodes.size());
    for (size_t i = 0; i < asset.nodes.size(); ++i) {
        // Scale applies first, then rotation, then translation. The rotation is normalised because
        // a quaternion that is not unit length would distort the matrix.
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), t[i]) * glm::mat4_cast(glm::normalize(r[i])) *
                                glm::scale(glm::mat4(1.0f), s[i]);
        const int parent = asset.nodes[i].parent;
        // Parents must come before their children in the node list, as the parent's world matrix
        // is read here and has to be finished already.
        world[i] = parent < 0 ? local : world[size_t(parent)] * local;
    }
    return world;
}

Image RenderPreview(const Asset& asset, const std::vector<glm::mat4>& world, const PreviewCamera& camera,
                    const PreviewOptions& options) {
    const int ss = std::max(1, options.supersample);
    const int w = options.width * ss, h = options.height * ss;
    std::vector<glm::vec3> color(size_t(w) * size_t(h));
    std::vector<float> depth(size_t(w) * size_t(h), std::numeric_limits<float>::infinity());
    // Stays empty for opaque pictures, so later code uses its emptiness as the sign that coverage
    // is not tracked.
    std::vector<uint8_t> covered(options.transparent ? size_t(w) * size_t(h) : 0, 0);
    const bool ground = options.ground && !options.transparent;

    const float aspect = float(w) / float(h);
    const glm::mat4 view = glm::lookAt(camera.eye, camera.target, glm::vec3(0, 1, 0));
    const glm::mat4 proj = glm::perspective(glm::radians(camera.fovDegrees), aspect, 0.01f, 50.0f);
    const glm::mat4 viewProj = proj * view;
    // Points from the surface toward the light, so a plain dot product with the normal gives the
    // brightness.
    const glm::vec3 light = glm::normalize(glm::vec3(0.45f, 0.85f, 0.6f));

    // Contact shadows: the lowest geometry above each 2 mm cell of the floor.
    constexpr float kCell = 0.002f, kExtent = 0.6f;
    const int cells = int(2.0f * kExtent / kCell);
    std::vector<float> lowest(size_t(cells) * size_t(cells), std::numeric_limits<float>::infinity());
    for (size_t n = 0; n < asset.nodes.size(); ++n) {
        for (const auto& prim : asset.nodes[n].primitives) {
            for (const auto& p : prim.mesh.positions) {
                const glm::vec3 q = glm::vec3(world[n] * glm::vec4(p, 1.0f));
                const int cx = int((q.x + kExtent) / kCell), cz = int((q.z + kExtent) / kCell);
                // Only vertices are recorded, not whole triangles. Stamping a 5 by 5 block, about
                // 1 cm wide, closes gaps between neighbouring vertices.
                for (int dz = -2; dz <= 2; ++dz) {
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int x = cx + dx, z = cz + dz;
                        if (x < 0 || z < 0 || x >= cells || z >= cells) continue;
                        float& cell = lowest[size_t(z) * size_t(cells) + size_t(x)];
                        // Geometry below the floor counts as touching it, which keeps the shadow
                        // from growing darker than full contact.
                        cell = std::min(cell, std::max(q.y, 0.0f));
                    }
                }
            }
        }
    }

    // Background and floor.
    const glm::mat4 inverseViewProj = glm::inverse(viewProj);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float nx = (float(x) + 0.5f) / float(w) * 2.0f - 1.0f;
            // Picture rows run down while clip space runs up, hence the flip.
            const float ny = 1.0f - (float(y) + 0.5f) / float(h) * 2.0f;
            // The pixel's points on the near and far planes, taken back to world space, give the
            // view ray; each needs its own division by w.
            glm::vec4 a = inverseViewProj * glm::vec4(nx, ny, -1.0f, 1.0f);
            glm::vec4 b = inverseViewProj * glm::vec4(nx, ny, 1.0f, 1.0f);
            const glm::vec3 origin = glm::vec3(a) / a.w;
            const glm::vec3 dir = glm::normalize(glm::vec3(b) / b.w - origin);
            glm::vec3 c =
                glm::mix(glm::vec3(0.86f, 0.91f, 0.97f), glm::vec3(0.6f, 0.74f, 0.9f), std::max(0.0f, ny));
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            // Rays that are level or rising never reach the floor, and the small margin avoids
            // dividing by almost zero.
            if (ground && dir.y < -1e-4f) {
                const float t = -origin.y / dir.y;
                const glm::vec3 hit = origin + dir * t;
                // The two square indices add up to an even or odd number: x = 0.07, z = 0.02 gives
                // 1 + 0, a darker square. Floor keeps the pattern regular across zero.
                const bool check = (int(std::floor(hit.x / 0.05f)) + int(std::floor(hit.z / 0.05f))) % 2 == 0;
                c = check ? glm::vec3(0.80f, 0.86f, 0.72f) : glm::vec3(0.74f, 0.81f, 0.66f);
                const int cx = int((hit.x + kExtent) / kCell), cz = int((hit.z + kExtent) / kCell);
                if (cx >= 0 && cz >= 0 && cx < cells && cz < cells) {
                    const float above = lowest[size_t(cz) * size_t(cells) + size_t(cx)];
                    // Contact darkens the floor to 0.55 of its colour; geometry 2.5 cm up leaves
                    // about 0.83. Cells with nothing above stay infinite and are skipped.
                    if (std::isfinite(above)) c *= 1.0f - 0.45f * std::exp(-above / 0.025f);
                }
                // The floor's depth is stored in the same z / w form as the triangles', so parts
                // of the model beneath it are hidden.
                const glm::vec4 clip = viewProj * glm::vec4(hit, 1.0f);
                depth[i] = clip.z / clip.w;
            }
            color[i] = c;
        }
    }

    for (size_t n = 0; n < asset.nodes.size(); ++n) {
        const glm::mat4& m = world[n];
        // The inverse transpose keeps normals perpendicular to their surface when a node is scaled
        // unevenly.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        for (const auto& prim : asset.nodes[n].primitives) {
            const Mesh& mesh = prim.mesh;
            const Material& material = asset.materials[size_t(prim.material)];
            Texel texel;
            if (material.image >= 0) texel.image = &asset.images[size_t(material.image)];
            const size_t count = mesh.positions.size();
            std::vector<glm::vec4> clip(count);
            std::vector<glm::vec3> normal(count);
            for (size_t v = 0; v < count; ++v) {
                clip[v] = viewProj * m * glm::vec4(mesh.positions[v], 1.0f);
                normal[v] = normalMatrix * (mesh.normals.empty() ? glm::vec3(0, 1, 0) : mesh.normals[v]);
            }
            for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
                const uint32_t ids[3] = {mesh.indices[k], mesh.indices[k + 1], mesh.indices[k + 2]};
                glm::vec2 s[3];
                float z[3], iw[3];
                bool behind = false;
                for (int c = 0; c < 3; ++c) {
                    const glm::vec4& q = clip[ids[c]];
                    // A triangle with any corner at or behind the camera is dropped whole instead
                    // of being clipped.
                    if (q.w <= 0.01f) behind = true;
                    iw[c] = 1.0f / q.w;
                    s[c] = glm::vec2((q.x * iw[c] * 0.5f + 0.5f) * float(w),
                                     (0.5f - q.y * iw[c] * 0.5f) * float(h));
                    z[c] = q.z * iw[c];
                }
                if (behind) continue;
                const float area = Edge(s[0], s[1], s[2]);
                // Counter-clockwise in glTF is clockwise here, the picture's y running down.
                if (area >= 0.0f && !material.doubleSided) continue;
                // Flat triangles of double-sided materials get this far, and the weights below
                // divide by the area.
                if (area == 0.0f) continue;
                // The bounding box is cut to the picture, so a triangle wholly outside leaves an
                // empty loop.
                const int x0 = std::max(0, int(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
                const int x1 = std::min(w - 1, int(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
                const int y0 = std::max(0, int(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
                const int y1 = std::min(h - 1, int(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
                for (int y = y0; y <= y1; ++y) {
                    for (int x = x0; x <= x1; ++x) {
                        const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                        // Dividing by the signed area makes all three weights positive inside the
                        // triangle for either winding, and they sum to 1.
                        float b0 = Edge(s[1], s[2], p) / area;
                        float b1 = Edge(s[2], s[0], p) / area;
                        float b2 = Edge(s[0], s[1], p) / area;
                        if (b0 < 0.0f || b1 < 0.0f || b2 < 0.0f) continue;
                        // Depth after the division by w is linear on screen, so it takes the plain
                        // weights and must be computed before they are replaced below.
                        const float depthHere = b0 * z[0] + b1 * z[1] + b2 * z[2];
                        const size_t i = size_t(y) * size_t(w) + size_t(x);
                        // At equal depth the surface drawn first stays.
                        if (depthHere >= depth[i]) continue;
                        depth[i] = depthHere;
                        // Perspective-correct weights.
                        const float p0 = b0 * iw[0], p1 = b1 * iw[1], p2 = b2 * iw[2];
                        // Dividing by the sum makes the weights add up to 1 again. Halfway on
                        // screen between corners with w = 1 and w = 3, they become 0.75 and 0.25,
                        // favouring the nearer corner.
                        const float sum = p0 + p1 + p2;
                        b0 = p0 / sum;
                        b1 = p1 / sum;
                        b2 = p2 / sum;
                        glm::vec3 nrm =
                            glm::normalize(b0 * normal[ids[0]] + b1 * normal[ids[1]] + b2 * normal[ids[2]]);
                        // Only double-sided materials reach this with a back face; its normal is
                        // turned round so that it is lit from the side being seen.
                        if (area >= 0.0f) nrm = -nrm;
                        glm::vec3 albedo = glm::vec3(material.baseColor);
                        if (!mesh.colors.empty()) {
                            albedo *= glm::vec3(b0 * mesh.colors[ids[0]] + b1 * mesh.colors[ids[1]] +
                                                b2 * mesh.colors[ids[2]]);
                        }
                        if (texel.image != nullptr && !mesh.uvs.empty()) {
                            albedo *= texel.Sample(b0 * mesh.uvs[ids[0]] + b1 * mesh.uvs[ids[1]] +
                                                   b2 * mesh.uvs[ids[2]]);
                        }
                        const float diffuse = std::max(0.0f, glm::dot(nrm, light));
                        const float sky = 0.5f + 0.5f * nrm.y;
                        // A face pointing straight down still gets 0.30. One facing the light gets
                        // about 1.04, which the final clamp brings back into range.
                        color[i] = albedo * (0.30f + 0.14f * sky + 0.62f * diffuse);
                        if (!covered.empty()) covered[i] = 1;
                    }
                }
            }
        }
    }

    Image out;
    out.name = "preview";
    out.width = options.width;
    out.height = options.height;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            glm::vec3 sum(0.0f);
            int samples = 0;
            for (int dy = 0; dy < ss; ++dy) {
                for (int dx = 0; dx < ss; ++dx) {
                    const size_t i = size_t(y * ss + dy) * size_t(w) + size_t(x * ss + dx);
                    // Skipping uncovered samples keeps the background colour from bleeding into
                    // the model's edges.
                    if (!covered.empty() && !covered[i]) continue;
                    sum += color[i];
                    ++samples;
                }
            }
            // Transparent: the covered samples' colour (straight alpha), their share as alpha.
            sum /= float(std::max(samples, 1));
            uint8_t* p = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
            for (int c = 0; c < 3; ++c) {
                // The exponent brightens the middle tones slightly: 0.5 becomes about 0.53, stored
                // as 136.
                p[c] = uint8_t(std::lround(std::clamp(std::pow(sum[c], 1.0f / 1.1f), 0.0f, 1.0f) * 255.0f));
            }
            // With supersample 3, four covered samples out of nine give an alpha of 113.
            p[3] = covered.empty() ? 255 : uint8_t(std::lround(255.0f * float(samples) / float(ss * ss)));
        }
    }
    return out;
}

// All pictures must match the first one's size, since its width and height drive every copy, and
// columns must be at least 1. An empty list returns a sheet with no pixels.
Image ContactSheet(const std::vector<Image>& pictures, int columns) {
    Image sheet;
    sheet.name = "sheet";
    if (pictures.empty()) return sheet;
    const int pw = pictures[0].width, ph = pictures[0].height;
    // Rounds up, so a partly filled last row counts: 7 pictures in 3 columns need 3 rows.
    const int rows = (int(pictures.size()) + columns - 1) / columns;
    sheet.width = pw * std::min(columns, int(pictures.size()));
    sheet.height = ph * rows;
    // Slots left over in the last row stay opaque white.
    sheet.rgba.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 255);
    for (size_t k = 0; k < pictures.size(); ++k) {
        // Picture 4 in 3 columns lands in column 1 of row 1, both counted from zero.
        const int ox = int(k % size_t(columns)) * pw, oy = int(k / size_t(columns)) * ph;
        for (int y = 0; y < ph; ++y) {
            std::copy_n(&pictures[k].rgba[size_t(y) * size_t(pw) * 4], size_t(pw) * 4,
                        &sheet.rgba[(size_t(oy + y) * size_t(sheet.width) + size_t(ox)) * 4]);
        }
    }
    return sheet;
}

}  // namespace quill::model_gen
