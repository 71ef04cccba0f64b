// Signed distance primitives and combinators.
#include "shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace quill::ui_gen {
namespace {

// Builds shapes as functions that return the distance to an edge, negative inside, each paired
// with a box around the area where it can be inside. Primitives are the leaves, and combinators
// capture copies of their operands, so shapes nest freely and outlive what they were made from.
// Raster picks the pixels to visit from the box: one that is too small cuts the shape off, one
// that is too large costs time. Combined distances may be approximate away from the edge.
constexpr float Pi = 3.14159265358979f;
// Stands for "unbounded" in boxes; being finite, it survives growing, moving and rotating without
// producing NaN.
constexpr float Huge = 1.0e6f;

float Radians(float degrees) {
    return degrees * Pi / 180.0f;
}

// With y pointing down, a positive angle turns clockwise on screen: (1, 0) turned by 90 degrees
// about the origin lands on (0, 1), which is below it.
glm::vec2 RotatePoint(glm::vec2 p, glm::vec2 pivot, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    const glm::vec2 d = p - pivot;
    return pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
}

Box Around(glm::vec2 center, glm::vec2 half) {
    return {center - half, center + half};
}

Box Merge(const Box& a, const Box& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// Disjoint boxes give min greater than max: x ranges 0..2 and 5..7 give min 5 and max 2.
Box Overlap(const Box& a, const Box& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

}  // namespace

Shape Circle(glm::vec2 center, float radius) {
    return {[=](glm::vec2 p) { return glm::length(p - center) - radius; }, Around(center, glm::vec2(radius))};
}

// Turns the point the opposite way and measures it against an upright ellipse. The box is a square
// of the larger radius, so it holds at any angle.
Shape Ellipse(glm::vec2 center, glm::vec2 radii, float angle) {
    const float r = Radians(-angle);
    Shape local(
        [=](glm::vec2 p) {
            const glm::vec2 q = RotatePoint(p, center, r) - center;
            // Close to the true distance near the edge, which is all anti-aliasing needs.
            const float k0 = glm::length(q / radii);
            // k0 is 1 on the edge, and k0 / k1 scales the excess back to a length. For radii (2,
            // 1) and the point (3, 0), k0 is 1.5 and k1 is 0.75, giving 1.5 * 0.5 / 0.75 = 1.
            const float k1 = glm::length(q / (radii * radii));
            // At the centre k0 and k1 are both zero, so the formula would divide zero by zero.
            if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
            return k0 * (k0 - 1.0f) / k1;
        },
        Around(center, glm::vec2(std::max(radii.x, radii.y))));
    return local;
}

Shape RoundRect(glm::vec2 center, glm::vec2 half, float radius) {
    return {[=](glm::vec2 p) {
                // Symmetry folds all four corners into one, and q is measured from the centre of
                // that corner's arc. The radius should not exceed the smaller half size; when
                // equal, as with half (44, 11) and radius 11, the ends become semicircles.
                const glm::vec2 q = glm::abs(p - center) - half + radius;
                return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
            },
            Around(center, half)};
}

Shape Capsule(glm::vec2 a, glm::vec2 b, float radius) {
    return Tapered(a, b, radius, radius);
}

Shape Tapered(glm::vec2 a, glm::vec2 b, float ra, float rb) {
    const float h = glm::length(b - a);
    const glm::vec2 axis = h > 0.0f ? (b - a) / h : glm::vec2(0.0f, 1.0f);
    const glm::vec2 side(axis.y, -axis.x);
    const Box box = Merge(Around(a, glm::vec2(ra)), Around(b, glm::vec2(rb)));
    // When one end circle contains the other there are no straight sides, and the root below would
    // be of a negative number, so the larger circle is the whole shape. This also catches a equal
    // to b.
    if (h <= std::abs(ra - rb)) return Circle(ra > rb ? a : b, std::max(ra, rb));
    return {[=](glm::vec2 p) {
                const glm::vec2 w = p - a;
                const glm::vec2 q(std::abs(glm::dot(w, side)), glm::dot(w, axis));
                // k and m are the sine and cosine of the sides' slope. With ra 5, rb 2 and h 5
                // they are 0.6 and 0.8, and a side is m * h = 4 long. t is the position along that
                // side; below 0 or beyond its length, an end circle is nearest.
                const float k = (ra - rb) / h;
                const float m = std::sqrt(1.0f - k * k);
                const float t = glm::dot(q, glm::vec2(-k, m));
                if (t < 0.0f) return glm::length(q) - ra;
                if (t > m * h) return glm::length(q - glm::vec2(0.0f, h)) - rb;
                return glm::dot(q, glm::vec2(m, k)) - ra;
            },
            box};
}

// Needs at least one point, and neighbouring points must differ because each edge's squared length
// is a divisor. Either winding works. The box is finished before the points are moved into the
// function.
Shape Polygon(std::vector<glm::vec2> v) {
    Box box{v.front(), v.front()};
    for (const auto& p : v) box = Merge(box, {p, p});
    return {[v = std::move(v)](glm::vec2 p) {
                float d = glm::dot(p - v[0], p - v[0]);
                float s = 1.0f;
                // j trails i and starts at the last point, so the closing edge is included.
                for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
                    const glm::vec2 e = v[j] - v[i];
                    const glm::vec2 w = p - v[i];
                    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
                    d = std::min(d, glm::dot(b, b));
                    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                    // Each edge that crosses the point's horizontal line on one side of it flips
                    // the sign, so an odd count means inside. Pairing >= with < counts a vertex at
                    // exactly that height once.
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d);
            },
            box};
}

Shape Heart(glm::vec2 tip, float size) {
    return {[=](glm::vec2 p) {
                // Unit heart with its tip at the origin, growing upwards.
                glm::vec2 q((p.x - tip.x) / size, (tip.y - p.y) / size);
                q.x = std::abs(q.x);
                // Above the diagonal x + y = 1 the outline is an arc around (0.25, 0.75) with
                // radius sqrt(2) / 4. It reaches 0.604 sideways and 1.104 up, hence the 0.61 and
                // 1.11 in the box.
                if (q.x + q.y > 1.0f) return (glm::length(q - glm::vec2(0.25f, 0.75f)) - 0.35355339f) * size;
                const glm::vec2 a = q - glm::vec2(0.0f, 1.0f);
                // Subtracts the nearest point on the line x = y, the straight side rising from the
                // tip; `a` measures to the notch at (0, 1). The nearer of the two is the distance,
                // and the sign depends on the side of that line.
                const glm::vec2 b = q - 0.5f * std::max(q.x + q.y, 0.0f);
                const float d = std::sqrt(std::min(glm::dot(a, a), glm::dot(b, b)));
                return (q.x - q.y > 0.0f ? d : -d) * size;
            },
            {tip + glm::vec2(-0.61f, -1.11f) * size, tip + glm::vec2(0.61f, 0.0f) * size}};
}

// Outer and inner points alternate every 36 degrees, starting at -90, which is straight up because
// y points down.
Shape Star(glm::vec2 center, float radius, float innerRatio) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? radius : radius * innerRatio;
        const float a = Radians(-90.0f + 36.0f * static_cast<float>(i));
        points.push_back(center + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return Polygon(std::move(points));
}

Shape HalfPlane(float y0, bool below) {
    return {[=](glm::vec2 p) { return below ? y0 - p.y : p.y - y0; },
            below ? Box{{-Huge, y0}, {Huge, Huge}} : Box{{-Huge, -Huge}, {Huge, y0}}};
}

Shape Union(const Shape& a, const Shape& b) {
    return {[=](glm::vec2 p) { return std::min(a(p), b(p)); }, Merge(a.Bounds(), b.Bounds())};
}

// The list must not be empty, as the first shape seeds the result.
Shape Union(const std::vector<Shape>& shapes) {
    Shape all = shapes.front();
    for (size_t i = 1; i < shapes.size(); ++i) all = Union(all, shapes[i]);
    return all;
}

Shape SmoothUnion(const Shape& a, const Shape& b, float k) {
    return {[=](glm::vec2 p) {
                const float da = a(p), db = b(p);
                const float h = std::max(k - std::abs(da - db), 0.0f) / k;
                return std::min(da, db) - h * h * k * 0.25f;
            },
            Merge(a.Bounds(), b.Bounds()).Grown(k * 0.25f)};
}

Shape Intersect(const Shape& a, const Shape& b) {
    return {[=](glm::vec2 p) { return std::max(a(p), b(p)); }, Overlap(a.Bounds(), b.Bounds())};
}

Shape Subtract(const Shape& a, const Shape& b) {
    return {[=](glm::vec2 p) { return std::max(a(p), -b(p)); }, a.Bounds()};
}

// Shrinking keeps the original box, which is larger than needed but still encloses the shape.
Shape Offset(const Shape& a, float by) {
    return {[=](glm::vec2 p) { return a(p) - by; }, a.Bounds().Grown(std::max(by, 0.0f))};
}

Shape Edge(const Shape& a, float width) {
    return {[=](glm::vec2 p) { return std::abs(a(p)) - width * 0.5f; }, a.Bounds().Grown(width * 0.5f)};
}

Shape Translate(const Shape& a, glm::vec2 by) {
    const Box b = a.Bounds();
    return {[=](glm::vec2 p) { return a(p - by); }, {b.min + by, b.max + by}};
}

// Samples the original at the point turned back by the angle. The box starts inside out so that
// the first merged corner replaces it, then grows to hold all four turned corners.
Shape Rotate(const Shape& a, glm::vec2 pivot, float angle) {
    const float r = Radians(angle);
    const Box b = a.Bounds();
    Box box{glm::vec2(Huge), glm::vec2(-Huge)};
    for (const glm::vec2 corner : {b.min, b.max, glm::vec2(b.min.x, b.max.y), glm::vec2(b.max.x, b.min.y)}) {
        const glm::vec2 q = RotatePoint(corner, pivot, r);
        box = Merge(box, {q, q});
    }
    return {[=](glm::vec2 p) { return a(RotatePoint(p, pivot, -r)); }, box};
}

// The outside has no limit, so neither has the box; painting this without a clip visits the whole
// canvas.
Shape Invert(const Shape& a) {
    return {[=](glm::vec2 p) { return -a(p); }, {glm::vec2(-Huge), glm::vec2(Huge)}};
}

}  // namespace quill::ui_gen
