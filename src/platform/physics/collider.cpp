// Ray entry tests of the 3D collider shapes.
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/physics/slab_test.h"
#include "platform/scene/object.h"

namespace quill::platform {

namespace {

// A shape whose scale collapses an axis has no volume to hit (and no inverse).
constexpr float DegenerateDeterminant = 1e-12f;

bool Accept(float t, float maxDistance) {
    return t >= 0.0f && t <= maxDistance;
}

// Entry distance into a sphere for an origin outside it.
std::optional<float> EnterSphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& c, float r) {
    glm::vec3 oc = origin - c;
    float b = glm::dot(oc, dir);
    // Solves t² + 2bt + (oc·oc - r²) = 0, which holds only for a unit `dir`. Starting 5 units
    // before the centre of a unit sphere and aiming at it, b = -5 and disc = 25 - 24 = 1, so t = 5
    // - 1 = 4.
    float disc = b * b - (glm::dot(oc, oc) - r * r);
    if (disc < 0.0f) return std::nullopt;
    float t = -b - std::sqrt(disc);
    if (t < 0.0f) return std::nullopt;
    return t;
}

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A capsule shortened to a sphere has a == b; returning here avoids dividing by zero.
    if (len2 <= 0.0f) return a;
    // The clamp keeps the result between the ends: a point whose projection falls at 1.4 of the
    // length gives `b`.
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Called only once a hit is certain, so a miss leaves the caller's `hit` as it was.
void Fill(RaycastHit* hit, const Collider& c, const Ray& ray, float t, const glm::vec3& normal) {
    if (!hit) return;
    hit->collider = const_cast<Collider*>(&c);
    hit->object = &c.GetObject();
    hit->distance = t;
    hit->point = ray.At(t);
    hit->normal = normal;
}

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

}  // namespace

glm::vec3 SphereCollider::WorldCenter() const {
    return GetTransform().TransformPoint(center);
}

float SphereCollider::WorldRadius() const {
    glm::vec3 s = GetTransform().LossyScale();
    // Absolute values let mirrored scales work: radius 0.5 under scale (1, -3, 2) gives 0.5 * 3 =
    // 1.5.
    return std::abs(radius) * std::max(MaxAbs(s.x, s.y), std::abs(s.z));
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit* hit) const {
    glm::vec3 c = WorldCenter();
    float r = WorldRadius();
    if (r <= 0.0f) return false;
    glm::vec3 oc = ray.origin - c;
    if (glm::dot(oc, oc) < r * r) return false;  // starts inside
    std::optional<float> t = EnterSphere(ray.origin, ray.direction, c, r);
    if (!t || !Accept(*t, maxDistance)) return false;
    // The entry point lies at distance r from the centre, so dividing by r already gives a unit
    // normal.
    Fill(hit, *this, ray, *t, (ray.At(*t) - c) / r);
    return true;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit* hit) const {
    // Slab test in local space: the affine map keeps the ray parameter, so t stays a world distance.
    glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    if (std::abs(glm::determinant(glm::mat3(toWorld))) < DegenerateDeterminant) return false;
    glm::mat4 toLocal = glm::inverse(toWorld);
    glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    // The w of 0 keeps translation out of the direction. It must not be normalised: under scale 2
    // its length is 0.5, so crossing one local unit takes t = 2, the true world distance.
    glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    // A negative size would otherwise put `lo` above `hi`.
    glm::vec3 half = glm::abs(size) * 0.5f;
    glm::vec3 lo = center - half, hi = center + half;

    auto entry = physics_detail::EnterBox(o, d, lo, hi);
    // A negative entry: the origin is inside, or the box lies behind it.
    if (!entry || !Accept(entry->t, maxDistance)) return false;
    const glm::vec3 localNormal = entry->normal;
    // Normals follow the inverse transpose of the matrix, and `toLocal` is already the inverse.
    // Using `toWorld` instead would tilt them under non-uniform scale.
    glm::vec3 normal = glm::normalize(glm::transpose(glm::mat3(toLocal)) * localNormal);
    Fill(hit, *this, ray, entry->t, normal);
    return true;
}

void CapsuleCollider::WorldSegment(glm::vec3& a, glm::vec3& b, float& worldRadius) const {
    const Transform& t = GetTransform();
    int axis = static_cast<int>(direction);
    glm::vec3 s = t.LossyScale();
    glm::vec3 localAxis(0.0f);
    localAxis[axis] = 1.0f;
    // The remainders pick the two axes across the capsule: for Y (1) they are 2 and 0.
    worldRadius = std::abs(radius) * MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Takes the caps off the full height: height 2 and radius 0.5 at scale 1 leave 1 - 0.5 = 0.5
    // on each side. When the caps need more than the height, the segment shrinks to a point and
    // the shape is a sphere.
    float halfSegment = std::max(std::abs(height * s[axis]) * 0.5f - worldRadius, 0.0f);
    glm::vec3 c = t.TransformPoint(center);
    // Only the rotation is applied, so `u` stays unit length; the scale is already in
    // `halfSegment`.
    glm::vec3 u = t.Rotation() * localAxis;
    a = c - u * halfSegment;
    b = c + u * halfSegment;
}

bool CapsuleCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit* hit) const {
    glm::vec3 a, b;
    float r;
    WorldSegment(a, b, r);
    if (r <= 0.0f) return false;
    glm::vec3 fromAxis = ray.origin - ClosestOnSegment(ray.origin, a, b);
    if (glm::dot(fromAxis, fromAxis) < r * r) return false;  // starts inside

    // Outside a union of convex parts, the first entry is the earliest entry into any part: the two cap
    // spheres and the side of the cylinder between them.
    std::optional<float> best;
    auto consider = [&](std::optional<float> t) {
        if (t && (!best || *t < *best)) best = t;
    };
    consider(EnterSphere(ray.origin, ray.direction, a, r));
    consider(EnterSphere(ray.origin, ray.direction, b, r));
    glm::vec3 ab = b - a;
    float length = glm::length(ab);
    // With no length there is no side to hit, and the two sphere tests cover the shape.
    if (length > 0.0f) {
        glm::vec3 u = ab / length;
        glm::vec3 w = ray.origin - a;
        // Dropping the parts along the axis turns the side into a circle in a plane, and the
        // quadratic below finds where the ray enters it.
        glm::vec3 dPerp = ray.direction - u * glm::dot(ray.direction, u);
        glm::vec3 wPerp = w - u * glm::dot(w, u);
        float qa = glm::dot(dPerp, dPerp), qb = glm::dot(dPerp, wPerp), qc = glm::dot(wPerp, wPerp) - r * r;
        float disc = qb * qb - qa * qc;
        // A `qa` of zero means the ray runs parallel to the axis, where only the caps can be
        // entered first.
        if (qa > 0.0f && disc >= 0.0f) {
            float t = (-qb - std::sqrt(disc)) / qa;
            float along = glm::dot(w + ray.direction * t, u);
            // The quadratic describes an endless cylinder, so entries beyond either end are
            // dropped and left to the caps.
            if (t >= 0.0f && along >= 0.0f && along <= length) consider(t);
        }
    }
    if (!best || !Accept(*best, maxDistance)) return false;
    glm::vec3 p = ray.At(*best);
    // The nearest point on the segment gives the right normal for side and caps alike, so there is
    // no need to remember which part was hit.
    Fill(hit, *this, ray, *best, glm::normalize(p - ClosestOnSegment(p, a, b)));
    return true;
}

}  // namespace quill::platform
