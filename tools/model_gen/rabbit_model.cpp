// The rabbit's parts, built in model space around the sitting pose and hung on their joints.
#include "model_gen/rabbit_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "model_gen/rabbit_clips.h"
#include "model_gen/rabbit_rig.h"
#include "model_gen/shape_math.h"

namespace quill::model_gen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Fur: a warm light brown-grey coat, a darker saddle, cream belly, muzzle and paws.
constexpr glm::vec3 kFur{0.74f, 0.62f, 0.52f};
constexpr glm::vec3 kFurDark{0.60f, 0.49f, 0.41f};
constexpr glm::vec3 kCream{1.0f, 0.94f, 0.84f};
// Cream facing down or away from the light sees mostly the sky's blue ambient and turns grey; it is
// painted warmer there so it still reads as cream.
constexpr glm::vec3 kCreamShaded{1.0f, 0.9f, 0.72f};
constexpr glm::vec3 kBlush{0.97f, 0.66f, 0.68f};
constexpr glm::vec3 kInnerEar{0.96f, 0.72f, 0.73f};
constexpr glm::vec3 kNosePink{0.93f, 0.56f, 0.62f};

void Place(Mesh& mesh, const glm::vec3& at, const glm::vec3& poseDegrees = glm::vec3(0.0f)) {
    TransformMesh(mesh, Translate(at) * Rotate(poseDegrees));
}

glm::vec3 CreamFacing(const glm::vec3& n) {
    return Mix(kCream, kCreamShaded, Smooth(0.6f, -0.5f, n.y));
}

// A faint flush on both cheeks, below and outside the eyes.
float BlushAt(const glm::vec3& p) {
    const glm::vec3 d = glm::vec3(Rotate({12.0f, 52.0f, 0.0f}) * glm::vec4(0, 0, 1, 0));
    const float surface = 1.0f / glm::length(d / kHeadRadii);
    glm::vec3 spot = kHeadCenter + d * surface;
    const float left = glm::distance(p, spot);
    spot.x = -spot.x;
    const float right = glm::distance(p, spot);
    return Smooth(0.016f, 0.004f, std::min(left, right));
}

// ---- torso -------------------------------------------------------------------------------------

// The torso as one egg from the rump up to the shoulders, so the back reads as one curve in every pose.
Mesh BodyMesh() {
    constexpr float kLength = 0.2f;
    const glm::vec3 start(0.0f, 0.052f, -0.128f);
    Mesh m = Loft(24, 16, [&](float t) {
        const float round = 2.0f * std::sqrt(std::max(0.0f, t * (1.0f - t)));
        return Section{glm::vec3(0.0f, kLength * t, 0.0f), round * (0.080f + (0.056f - 0.080f) * t),
                       round * (0.086f + (0.060f - 0.086f) * t)};
    });
    // Lay the egg forward and 20 degrees up toward the shoulders; flatten where it sits.
    TransformMesh(m, Translate(start) * Rotate({70.0f, 0.0f, 0.0f}));
    Deform(m, [](const glm::vec3& p) { return glm::vec3(p.x, std::max(p.y, 0.003f), p.z); });
    SmoothNormals(m);
    Paint(m, [](const glm::vec3&, const glm::vec3& n) {
        const float belly = Smooth(-0.3f, -0.75f, n.y);
        const float front = Smooth(0.5f, 0.9f, n.z) * Smooth(0.3f, -0.2f, n.y);
        const float saddle = Smooth(0.5f, 0.95f, n.y) * Smooth(0.4f, -0.3f, n.z);
        return Opaque(Mix(Mix(kFur, kFurDark, saddle * 0.7f), CreamFacing(n), std::max(belly, front)));
    });
    return m;
}

Mesh ChestMesh() {
    // Low and full, so only the lower forelegs show below it.
    Mesh m = Ellipsoid(glm::vec3(0.0f), {0.055f, 0.066f, 0.055f}, 18, 12);
    Place(m, {0.0f, 0.087f, 0.037f}, {-26.0f, 0.0f, 0.0f});
    Paint(m, [](const glm::vec3&, const glm::vec3& n) {
        // The cream front runs up to the top, where it meets the neck's cream: no band of fur between
        // them to read as a collar.
        const float front =
            Smooth(0.1f, 0.6f, n.z) * Smooth(0.95f, 0.4f, n.y) * Smooth(0.75f, 0.35f, std::fabs(n.x));
        const float top =
            Smooth(-0.1f, 0.4f, n.z) * Smooth(0.3f, 0.8f, n.y) * Smooth(0.6f, 0.2f, std::fabs(n.x));
        const float under = Smooth(-0.2f, -0.7f, n.y);
        return Opaque(Mix(kFur, CreamFacing(n), std::max(std::max(front, top * 0.8f), under)));
    });
    return m;
}

Mesh NeckMesh() {
    // Full enough to fill the space under the chin, so the head's lower edge never shows as a ring.
    // It reaches down into the chest so the head flows into the body instead of sitting on a ring, and
    // its cream front fades out at the sides as the chest's does.
    const glm::vec3 c(0.0f, 0.137f, 0.06f), r(0.041f, 0.038f, 0.043f);
    Mesh m = Ellipsoid(c, r, 16, 10);
    // The lower front tucks back into the chest, so the neck leaves no ledge (and no shadowed rim under it)
    // where it meets the chest's curve.
    Deform(m, [&](const glm::vec3& p) {
        const float below = Smooth(0.2f, -0.9f, (p.y - c.y) / r.y);
        return glm::vec3(p.x, p.y, c.z + (p.z - c.z) * (1.0f - 0.4f * below));
    });
    SmoothNormals(m);
    Paint(m, [](const glm::vec3&, const glm::vec3& n) {
        const float front =
            Smooth(0.0f, 0.5f, n.z) * Smooth(0.95f, 0.4f, n.y) * Smooth(0.8f, 0.4f, std::fabs(n.x));
        return Opaque(Mix(kFur, CreamFacing(n), front));
    });
    return m;
}

Mesh TailMesh() {
    const glm::vec3 center = Info(Joint::Tail).pivot + glm::vec3(0.0f, 0.004f, -0.011f);
    Mesh m = Ellipsoid(glm::vec3(0.0f), glm::vec3(0.025f, 0.024f, 0.021f), 12, 8);
    // Tufts: a gentle ripple over the ball keeps it from looking like a bead.
    Deform(m, [](const glm::vec3& p) {
        const glm::vec3 d = glm::normalize(p);
        const float ripple =
            1.0f + 0.07f * std::sin(9.0f * d.x + 3.0f * d.y) * std::sin(7.0f * d.y + 5.0f * d.z);
        return p * ripple;
    });
    Place(m, center, {20.0f, 0.0f, 0.0f});
    SmoothNormals(m);
    Paint(m, [](const glm::vec3&, const glm::vec3& n) {
        return Opaque(Mix(glm::vec3(1.0f, 0.98f, 0.95f), kFur * 1.1f, Smooth(0.5f, 1.0f, n.y) * 0.45f));
    });
    return m;
}

// ---- head --------------------------------------------------------------------------------------

Mesh HeadMesh() {
    const glm::vec3 r = kHeadRadii;
    Mesh m = Ellipsoid(glm::vec3(0.0f), r, 26, 18);
    Deform(m, [&](const glm::vec3& p) {
        const glm::vec3 u = p / r;
        // A fuller lower face and a slightly flatter crown: a baby's round head, widest at the cheeks.
        const float lower = Smooth(0.3f, -0.6f, u.y);
        const float front = Smooth(-0.2f, 0.8f, u.z);
        glm::vec3 q = p;
        q.x *= 1.0f + 0.08f * lower;
        q.z += 0.008f * lower * front;
        q.y *= 1.0f - 0.06f * Smooth(0.3f, 1.0f, u.y);
        return q;
    });
    Place(m, kHeadCenter);
    SmoothNormals(m);
    const glm::vec3 eyeL = Info(Joint::Eye_L).pivot;
    const glm::vec3 eyeR = Info(Joint::Eye_R).pivot;
    Paint(m, [&](const glm::vec3& p, const glm::vec3& n) {
        const glm::vec3 u = (p - kHeadCenter) / r;
        const float muzzle = Smooth(0.3f, 0.75f, n.z) * Smooth(0.2f, -0.3f, u.y);
        const float chin = Smooth(-0.3f, -0.75f, n.y);
        const float eyeRing = std::max(Smooth(0.024f, 0.016f, glm::distance(p, eyeL)),
                                       Smooth(0.024f, 0.016f, glm::distance(p, eyeR)));
        const float crown = Smooth(0.4f, 0.95f, n.y) * Smooth(0.5f, -0.2f, n.z);
        glm::vec3 c = Mix(kFur, kFurDark, crown * 0.55f);
        c = Mix(c, CreamFacing(n), std::max(std::max(muzzle, chin), eyeRing * 0.55f));
        return Opaque(Mix(c, kBlush, 0.55f * BlushAt(p)));
    });
    return m;
}

struct EyeMeshes {
    Mesh eye;
    Mesh shine;
};

EyeMeshes EyeParts(bool left) {
    const glm::vec3 d = EyeDirection();
    const glm::vec3 angles{-kEyePitch, kEyeYaw, 0.0f};
    const glm::vec3 center = Info(Joint::Eye_L).pivot;
    const glm::vec3 eyeRadii = kEyeRadii;
    EyeMeshes parts;
    parts.eye = Ellipsoid(glm::vec3(0.0f), eyeRadii, 14, 10);
    // Dark, with a warm glow low in the eye where light would pass through.
    Paint(parts.eye, [](const glm::vec3& p, const glm::vec3& n) {
        const float glow = Smooth(-0.002f, -0.011f, p.y) * Smooth(0.2f, 0.9f, n.z);
        return Opaque(Mix(glm::vec3(0.05f, 0.035f, 0.04f), glm::vec3(0.34f, 0.2f, 0.13f), glow));
    });
    Place(parts.eye, center, angles);

    // Two catch-lights: a large one high toward the front and a small one below it.
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 forward(0.0f, 0.0f, 1.0f);
    const glm::mat4 toEye = glm::inverse(Rotate(angles));
    auto shine = [&](const glm::vec3& toward, float radius) {
        const glm::vec3 dir = glm::normalize(d + toward);
        // Distance to the eye's surface along dir, in the eye's own frame.
        const glm::vec3 l = glm::vec3(toEye * glm::vec4(dir, 0.0f)) / eyeRadii;
        const float surface = 1.0f / glm::length(l);
        Mesh s = Ellipsoid(glm::vec3(0.0f), {radius, radius * 1.15f, radius * 0.45f}, 8, 6);
        Place(s, center + dir * (surface - radius * 0.2f), angles);
        PaintSolid(s, glm::vec3(1.0f));
        return s;
    };
    parts.shine = shine(up * 0.75f + forward * 0.55f, 0.0036f);
    parts.shine.Append(shine(-up * 0.55f + forward * 0.75f, 0.0016f));
    if (!left) {
        parts.eye = MirroredX(parts.eye);
        parts.shine = MirroredX(parts.shine);
    }
    return parts;
}

// The left lower lid, built where it hides in the head: the head's fur round the eyes, flushing pink toward
// its lower edge, so a lifted lid brings a little blush up under the eye.
Mesh LowerLidMesh() {
    Mesh m = Ellipsoid(glm::vec3(0.0f), kLidRadii, 10, 5);
    Place(m, LidRestCenter(true), {-kEyePitch, kEyeYaw, 0.0f});
    Paint(m, [](const glm::vec3& p, const glm::vec3& n) {
        const float lower =
            Smooth(0.6f, 0.0f, glm::dot(p - LidRestCenter(true), glm::vec3(0, 1, 0)) / kLidRadii.y);
        const glm::vec3 fur = Mix(kFur, CreamFacing(n), 0.55f);
        return Opaque(Mix(fur, kBlush, 0.5f * lower));
    });
    return m;
}

Mesh CheekMesh() {
    Mesh m = Ellipsoid(glm::vec3(0.0f), glm::vec3(0.0195f, 0.0165f, 0.018f) * kHeadGrow, 12, 9);
    Place(m, Info(Joint::Cheek_L).pivot, {0.0f, 22.0f, 0.0f});
    Paint(m, [](const glm::vec3& p, const glm::vec3& n) {
        const glm::vec3 c =
            Mix(CreamFacing(n), glm::vec3(0.99f, 0.88f, 0.84f), Smooth(0.2f, 0.9f, n.x) * 0.5f);
        return Opaque(Mix(c, kBlush, 0.55f * BlushAt(p)));
    });
    return m;
}

Mesh NoseMesh() {
    const glm::vec3 r(0.0098f, 0.0066f, 0.006f);
    Mesh m = Ellipsoid(glm::vec3(0.0f), r, 10, 8);
    // A soft downward-pointing triangle.
    Deform(m, [&](const glm::vec3& p) {
        const float t = (p.y + r.y) / (2.0f * r.y);
        return glm::vec3(p.x * (0.45f + 0.55f * t), p.y, p.z);
    });
    Place(m, Info(Joint::Nose).pivot, {25.0f, 0.0f, 0.0f});
    SmoothNormals(m);
    PaintSolid(m, glm::vec3(1.0f));
    return m;
}

// Where a line along -z through (x, y) first meets the meshes (their greatest z), or `fallback`.
float FrontSurfaceZ(const std::vector<const Mesh*>& meshes, float x, float y, float fallback) {
    float best = -1e9f;
    for (const Mesh* mesh : meshes) {
        const auto& p = mesh->positions;
        for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
            const glm::vec3 a = p[mesh->indices[t]], b = p[mesh->indices[t + 1]], c = p[mesh->indices[t + 2]];
            const float d = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            if (std::fabs(d) < 1e-12f) continue;
            const float u = ((x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y)) / d;
            const float v = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / d;
            if (u < 0.0f || v < 0.0f || u + v > 1.0f) continue;
            best = std::max(best, a.z + u * (b.z - a.z) + v * (c.z - a.z));
        }
    }
    return best > -1e8f ? best : fallback;
}

// The little "ω" under the nose: a short line down from the nose that parts into two soft arcs, drawn as
// a thin tube lying on the face (the head and the cheeks).
Mesh MouthMesh(const std::vector<const Mesh*>& face) {
    const glm::vec3 nose = Info(Joint::Nose).pivot;
    const float top = nose.y - 0.0058f;   // just under the nose
    const float parting = top - 0.0042f;  // where the line parts into the arcs
    const float halfWidth = 0.0102f * kHeadGrow;
    const float depth = 0.0036f;
    constexpr float kLift = 0.0009f;  // the outer ends curl up, a smile
    constexpr float kRadius = 0.00085f;
    auto onFace = [&](float x, float y) {
        return glm::vec3(x, y, FrontSurfaceZ(face, x, y, nose.z - 0.004f) + 0.00035f);
    };
    auto ends = [](float t) { return kRadius * RoundEnds(t, 0.18f); };
    // Sampled once along each curve and followed piecewise, so each point is projected only once.
    auto sampled = [&](int n, const std::function<glm::vec2(float)>& xy) {
        std::vector<glm::vec3> pts;
        for (int i = 0; i <= n; ++i) {
            const glm::vec2 q = xy(float(i) / float(n));
            pts.push_back(onFace(q.x, q.y));
        }
        return [pts](float t) {
            const float f = std::clamp(t, 0.0f, 1.0f) * float(pts.size() - 1);
            const size_t i = std::min(pts.size() - 2, size_t(f));
            return pts[i] + (pts[i + 1] - pts[i]) * (f - float(i));
        };
    };
    const auto line = sampled(8, [&](float t) { return glm::vec2(0.0f, top + (parting - top) * t); });
    Mesh m = Tube(6, 8, line, ends, {0.0f, 0.0f, 1.0f});
    const auto arcs = sampled(40, [&](float t) {
        const float x = halfWidth * (2.0f * t - 1.0f);
        const float a = std::fabs(x) / halfWidth;
        const float y = parting - depth * std::sin(kPi * a) + kLift * Smooth(0.7f, 1.0f, a);
        return glm::vec2(x, y);
    });
    m.Append(Tube(6, 40, arcs, ends, {0.0f, 0.0f, 1.0f}));
    SmoothNormals(m);
    PaintSolid(m, glm::vec3(1.0f));
    return m;
}

// ---- ears --------------------------------------------------------------------------------------

float EarHalfWidth(float s) {
    constexpr float kWidest = 0.55f;
    constexpr float kW = 0.0205f;
    if (s <= 0.0f) return kW * 0.55f;
    if (s < kWidest) return kW * (0.55f + 0.45f * std::sin(0.5f * kPi * s / kWidest));
    const float k = (s - kWidest) / (1.0f - kWidest);
    return kW * std::sqrt(std::max(0.0f, 1.0f - k * k));
}

struct EarMeshes {
    Mesh base;
    Mesh tip;
};

// The left ear: one smooth surface built upright from its base, cupped, bent back and turned into place,
// then cut at the fold so the base and the tip can move apart. The tip carries a smaller hidden sleeve
// below the cut that fills the crease when it folds.
EarMeshes EarParts() {
    const float length = kEarLength;
    auto section = [&](float y, float scale) {
        const float s = std::clamp(y / length, 0.0f, 1.0f);
        const float w = EarHalfWidth(s) * scale;
        const float d = 0.0062f * (1.0f - 0.45f * s) * scale * std::min(1.0f, w / 0.006f);
        return Section{glm::vec3(0.0f, y, 0.0f), w, d};
    };
    auto cup = [&](Mesh& mesh) {
        // Cup the front into a spoon, deepest along the middle of the ear.
        Deform(mesh, [&](const glm::vec3& p) {
            const float s = std::clamp(p.y / length, 0.0f, 1.0f);
            const float w = std::max(EarHalfWidth(s), 1e-4f);
            const float across = std::clamp(p.x / w, -1.0f, 1.0f);
            const float depth = 0.0085f * RoundEnds(std::clamp(s * 1.1f, 0.0f, 1.0f), 0.6f);
            const float front = Smooth(-0.002f, 0.004f, p.z);
            return glm::vec3(p.x, p.y, p.z - depth * (1.0f - across * across) * front);
        });
    };
    auto paint = [&](Mesh& mesh) {
        Paint(mesh, [&](const glm::vec3& p, const glm::vec3& n) {
            const float s = p.y / length;
            const float w = std::max(EarHalfWidth(s), 1e-4f);
            const float inner = Smooth(-0.1f, 0.45f, n.z) * Smooth(0.82f, 0.55f, std::fabs(p.x) / w) *
                                Smooth(0.05f, 0.16f, s) * Smooth(0.96f, 0.84f, s);
            const glm::vec3 outer = Mix(kFur, kFurDark, Smooth(0.72f, 0.95f, s) * 0.9f);
            const glm::vec3 innerColor = Mix(kCream, kInnerEar, Smooth(0.5f, 0.2f, std::fabs(p.x) / w));
            return Opaque(Mix(outer, innerColor, inner));
        });
    };
    auto place = [&](Mesh& mesh) {
        Deform(mesh, [](const glm::vec3& p) { return EarBent(p); });
        TransformMesh(mesh, EarRest(true));
    };

    constexpr float kBottom = -0.004f;
    Mesh ear = Loft(12, 24, [&](float t) {
        const float y = kBottom + (length - kBottom) * t;
        const float end = t < 0.5f ? RoundEnds(t, 0.3f) : 1.0f;  // the top closes by the outline
        return section(y, end);
    });
    cup(ear);
    SmoothNormals(ear);
    paint(ear);
    const Mesh upright = ear;
    place(ear);
    SmoothNormals(ear);

    // Cut by the upright height of each triangle; vertices keep the whole ear's normals, so no seam shows.
    EarMeshes parts;
    std::vector<bool> inTip;
    for (size_t t = 0; t + 2 < upright.indices.size(); t += 3) {
        const float y =
            (upright.positions[upright.indices[t]].y + upright.positions[upright.indices[t + 1]].y +
             upright.positions[upright.indices[t + 2]].y) /
            3.0f;
        inTip.push_back(y >= kEarFold);
    }
    size_t k = 0;
    parts.base =
        KeepTriangles(ear, [&](const glm::vec3&, const glm::vec3&, const glm::vec3&) { return !inTip[k++]; });
    k = 0;
    parts.tip =
        KeepTriangles(ear, [&](const glm::vec3&, const glm::vec3&, const glm::vec3&) { return inTip[k++]; });

    // The sleeve follows the middle of the cupped ear's crescent and stays thinner than it.
    Mesh sleeve = Loft(10, 8, [&](float t) {
        const float y = kEarFold - 0.012f + 0.02f * t;
        Section sec = section(y, RoundEnds(t, 0.3f));
        sec.halfWidth *= 0.93f;
        return sec;
    });
    Deform(sleeve, [&](const glm::vec3& p) {
        const float s = std::clamp(p.y / length, 0.0f, 1.0f);
        const Section full = section(p.y, 1.0f);
        const float w = std::max(full.halfWidth, 1e-4f);
        const float a = std::clamp(p.x / w, -1.0f, 1.0f);
        const float depth = 0.0085f * RoundEnds(std::clamp(s * 1.1f, 0.0f, 1.0f), 0.6f) * (1.0f - a * a);
        const float half = std::max(0.0003f, full.halfDepth * std::sqrt(1.0f - a * a) - 0.5f * depth);
        const float side = full.halfDepth > 0.0f ? std::clamp(p.z / full.halfDepth, -1.0f, 1.0f) : 0.0f;
        return glm::vec3(p.x, p.y, -0.5f * depth + side * 0.7f * half);
    });
    SmoothNormals(sleeve);
    paint(sleeve);
    place(sleeve);
    SmoothNormals(sleeve);
    parts.tip.Append(sleeve);
    return parts;
}

// ---- legs --------------------------------------------------------------------------------------

// Short, thick forelegs mostly hidden by the chest: a baby's, not stilts. Their tops sink into the chest.
Mesh FrontLegMesh() {
    const glm::vec3 wrist = Info(Joint::FrontPaw_L).pivot;
    const glm::vec3 shoulder = Info(Joint::FrontLeg_L).pivot + glm::vec3(0.0f, 0.012f, -0.006f);
    Mesh m = Loft(12, 9, [&](float t) {
        // Plump from the wrist up, fullest in the forearm, then merging into the chest: a soft foreleg,
        // not a stilt, from the camera's height.
        const float w = (0.0182f + 0.0095f * Smooth(0.0f, 0.75f, t)) * RoundEnds(t, 0.16f);
        return Section{glm::vec3(0.0f, (shoulder.y - wrist.y) * t, (shoulder.z - wrist.z) * t), w, w * 1.1f};
    });
    Place(m, wrist);
    SmoothNormals(m);
    // Fur behind, cream down the front, fading into the paw without a line.
    Paint(m, [&](const glm::vec3& p, const glm::vec3& n) {
        const float low = 0.6f * Smooth(0.045f, 0.014f, p.y);
        const float front = Smooth(0.0f, 0.75f, n.z);
        return Opaque(Mix(kFur, CreamFacing(n), std::max(low, front * 0.85f)));
    });
    return m;
}

Mesh FrontPawMesh() {
    Mesh m = Ellipsoid(glm::vec3(0.0f), {0.0165f, 0.0102f, 0.0184f}, 12, 8);
    Deform(m, [](const glm::vec3& p) {
        // Rounder toes in front, flat underneath.
        const float toe = Smooth(-0.004f, 0.015f, p.z);
        return glm::vec3(p.x * (1.0f + 0.12f * toe), std::max(p.y, -0.0082f), p.z);
    });
    Place(m, Info(Joint::FrontPaw_L).pivot + glm::vec3(0.0f, -0.0032f, 0.007f));
    SmoothNormals(m);
    Paint(m, [](const glm::vec3&, const glm::vec3& n) {
        return Opaque(Mix(Mix(kFur, kCream, 0.4f), CreamFacing(n), 0.75f * Smooth(0.2f, 0.9f, n.z)));
    });
    return m;
}

Mesh HindLegMesh() {
    Mesh haunch = Ellipsoid(glm::vec3(0.0f), {0.0275f, 0.043f, 0.055f}, 16, 12);
    Place(haunch, {0.051f, 0.05f, -0.043f}, {-18.0f, 4.0f, -6.0f});
    // The hock from inside the haunch down to the heel.
    const glm::vec3 heel = Info(Joint::HindFoot_L).pivot;
    const glm::vec3 knee(0.049f, 0.035f, -0.03f);
    Mesh shank = Loft(10, 6, [&](float t) {
        const float w = (0.0105f + 0.003f * t) * RoundEnds(t, 0.2f);
        return Section{(knee - heel) * t, w, w};
    });
    Place(shank, heel + glm::vec3(0.0f, 0.0f, -0.004f));
    haunch.Append(shank);
    SmoothNormals(haunch);
    Paint(haunch, [](const glm::vec3& p, const glm::vec3& n) {
        const float low = Smooth(0.03f, 0.012f, p.y);
        const float inside = Smooth(-0.2f, -0.8f, n.x);
        const float top = Smooth(0.5f, 0.95f, n.y);
        return Opaque(Mix(Mix(kFur, kFurDark, top * 0.45f), kCream, std::max(low, inside * 0.7f)));
    });
    return haunch;
}

Mesh HindFootMesh() {
    const glm::vec3 heel = Info(Joint::HindFoot_L).pivot;
    constexpr float kLength = 0.088f;  // short, plump baby feet
    Mesh m = Loft(12, 10, [&](float t) {
        const float end = RoundEnds(t, 0.3f);
        const float w = (0.0122f + 0.0052f * Smooth(0.0f, 0.8f, t)) * end;
        const float h = (0.0118f - 0.0028f * t) * end;
        return Section{glm::vec3(0.0f, kLength * t, 0.0f), w, h};
    });
    // Lay it along +z from just behind the heel, flat on the ground.
    TransformMesh(m, Translate(heel + glm::vec3(0.0f, -0.0015f, -0.012f)) * Rotate({90.0f, 0.0f, 0.0f}));
    Deform(m, [](const glm::vec3& p) { return glm::vec3(p.x, std::max(p.y, 0.0008f), p.z); });
    SmoothNormals(m);
    Paint(m, [&](const glm::vec3& p, const glm::vec3& n) {
        const float toes = 0.8f * Smooth(heel.z + 0.02f, heel.z + 0.07f, p.z);
        const float sole = Smooth(0.2f, -0.5f, n.y);
        return Opaque(Mix(Mix(kFur, kCream, 0.3f), CreamFacing(n), std::max(toes, sole)));
    });
    return m;
}

// ---- assembly ----------------------------------------------------------------------------------

struct RabbitMaterials {
    int fur, eye, shine, nose, mouth;
};

RabbitMaterials AddRabbitMaterials(Asset& asset) {
    RabbitMaterials m{};
    m.fur = asset.AddMaterial({"Fur", glm::vec4(1.0f), 0.0f, 0.9f, -1, false});
    m.eye = asset.AddMaterial({"Eye", glm::vec4(1.0f), 0.0f, 0.08f, -1, false});
    m.shine = asset.AddMaterial({"EyeShine", glm::vec4(1.0f), 0.0f, 0.05f, -1, false});
    m.nose = asset.AddMaterial({"Nose", glm::vec4(kNosePink, 1.0f), 0.0f, 0.5f, -1, false});
    m.mouth = asset.AddMaterial({"Mouth", glm::vec4(0.42f, 0.26f, 0.26f, 1.0f), 0.0f, 0.7f, -1, false});
    return m;
}

}  // namespace

Asset BuildRabbitGeometry() {
    Asset asset;
    const RabbitMaterials mat = AddRabbitMaterials(asset);
    const int root = asset.AddNode("Rabbit", -1);

    // Joint nodes in table order (parents first), posed at rest.
    const Pose rest = RestPose();
    std::array<int, kJointCount> nodeOf{};
    for (int i = 0; i < kJointCount; ++i) {
        const JointInfo& info = Joints()[size_t(i)];
        const int parent = info.parent == Joint::Count ? root : nodeOf[size_t(info.parent)];
        const int node = asset.AddNode(std::string(info.name), parent);
        const LocalTransform local = JointLocal(rest, Joint(i));
        asset.nodes[size_t(node)].translation = local.translation;
        asset.nodes[size_t(node)].rotation = local.rotation;
        asset.nodes[size_t(node)].scale = local.scale;
        nodeOf[size_t(i)] = node;
    }
    // Meshes are authored in model space at rest; each node holds its part relative to its own pivot.
    auto attach = [&](Joint j, Mesh mesh, int material) {
        TransformMesh(mesh, Translate(-Info(j).pivot));
        asset.nodes[size_t(nodeOf[size_t(j)])].primitives.push_back({std::move(mesh), material});
    };
    attach(Joint::Body, BodyMesh(), mat.fur);
    attach(Joint::Chest, ChestMesh(), mat.fur);
    attach(Joint::Neck, NeckMesh(), mat.fur);
    attach(Joint::Tail, TailMesh(), mat.fur);
    const Mesh head = HeadMesh();
    const Mesh cheek = CheekMesh();
    const Mesh cheekR = MirroredX(cheek);
    attach(Joint::Mouth, MouthMesh({&head, &cheek, &cheekR}), mat.mouth);
    attach(Joint::Head, head, mat.fur);
    attach(Joint::Nose, NoseMesh(), mat.nose);
    attach(Joint::Cheek_L, cheek, mat.fur);
    attach(Joint::Cheek_R, cheekR, mat.fur);

    for (bool left : {true, false}) {
        EyeMeshes eye = EyeParts(left);
        const Joint eyeJoint = left ? Joint::Eye_L : Joint::Eye_R;
        attach(eyeJoint, std::move(eye.eye), mat.eye);
        // The catch-lights hang under the eye node so everything of the eye hides with it.
        const int shine =
            asset.AddNode(std::string(Info(eyeJoint).name) + "_Shine", nodeOf[size_t(eyeJoint)]);
        TransformMesh(eye.shine, Translate(-Info(eyeJoint).pivot));
        asset.nodes[size_t(shine)].primitives.push_back({std::move(eye.shine), mat.shine});
    }

    const Mesh lid = LowerLidMesh();
    attach(Joint::LowerLid_L, lid, mat.fur);
    attach(Joint::LowerLid_R, MirroredX(lid), mat.fur);

    const EarMeshes ear = EarParts();
    attach(Joint::Ear_L, ear.base, mat.fur);
    attach(Joint::Ear_L_Tip, ear.tip, mat.fur);
    attach(Joint::Ear_R, MirroredX(ear.base), mat.fur);
    attach(Joint::Ear_R_Tip, MirroredX(ear.tip), mat.fur);

    const Mesh frontLeg = FrontLegMesh();
    const Mesh frontPaw = FrontPawMesh();
    const Mesh hindLeg = HindLegMesh();
    const Mesh hindFoot = HindFootMesh();
    attach(Joint::FrontLeg_L, frontLeg, mat.fur);
    attach(Joint::FrontLeg_R, MirroredX(frontLeg), mat.fur);
    attach(Joint::FrontPaw_L, frontPaw, mat.fur);
    attach(Joint::FrontPaw_R, MirroredX(frontPaw), mat.fur);
    attach(Joint::HindLeg_L, hindLeg, mat.fur);
    attach(Joint::HindLeg_R, MirroredX(hindLeg), mat.fur);
    attach(Joint::HindFoot_L, hindFoot, mat.fur);
    attach(Joint::HindFoot_R, MirroredX(hindFoot), mat.fur);

    // Attachment points.
    auto anchor = [&](const char* name, Joint parent, const glm::vec3& at) {
        asset.AddNode(name, nodeOf[size_t(parent)], at - Info(parent).pivot);
    };
    anchor("BowTieAnchor", Joint::Neck, {0.0f, 0.132f, 0.093f});
    anchor("RingAnchor", Joint::FrontPaw_L, Info(Joint::FrontPaw_L).pivot + glm::vec3(0.0f, 0.009f, -0.001f));
    // The middle of the sitting rabbit from its feet to its ear tips, a little high: the camera aims there,
    // so the whole rabbit stands between the header and the buttons on a tall or a wide screen.
    asset.AddNode("CameraLookPoint", root, {0.0f, 0.17f, 0.03f});
    // Just above the head, where the hearts of a stroke rise from.
    asset.AddNode("HeartPoint", root, {0.0f, 0.25f, 0.03f});
    asset.AddNode("FoodPoint", root, {0.0f, 0.0f, 0.25f});
    return asset;
}

Asset BuildRabbit() {
    Asset asset = BuildRabbitGeometry();
    AddRabbitClips(asset);
    return asset;
}

}  // namespace quill::model_gen
