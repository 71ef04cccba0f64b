// Shape: a signed distance function in picture units (negative inside) with its bounding box.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace quill::ui_gen {

struct Box {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    Box Grown(float by) const { return {min - by, max + by}; }
};

class Shape {
public:
    using Fn = std::function<float(glm::vec2)>;
    Shape(Fn fn, Box bounds) : fn_(std::move(fn)), bounds_(bounds) {}
    float operator()(glm::vec2 p) const { return fn_(p); }
    // Where the shape can be inside; an inverted shape reaches everywhere.
    const Box& Bounds() const { return bounds_; }

private:
    Fn fn_;
    Box bounds_;
};

// Primitives. Angles are in degrees, clockwise on screen (y points down).
Shape Circle(glm::vec2 center, float radius);
Shape Ellipse(glm::vec2 center, glm::vec2 radii, float angle = 0.0f);
Shape RoundRect(glm::vec2 center, glm::vec2 half, float radius);
Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
// A capsule whose radius goes from ra at a to rb at b.
Shape Tapered(glm::vec2 a, glm::vec2 b, float ra, float rb);
Shape Polygon(std::vector<glm::vec2> points);
// Bottom tip at `tip`, about 1.1 * size tall and 1.2 * size wide.
Shape Heart(glm::vec2 tip, float size);
// Five points, one up; innerRatio is the inner radius over the outer one.
Shape Star(glm::vec2 center, float radius, float innerRatio);
// Everything below (y > y0) when `below`, else above.
Shape HalfPlane(float y0, bool below);

// Combinators.
Shape Union(const Shape& a, const Shape& b);
Shape Union(const std::vector<Shape>& shapes);
Shape SmoothUnion(const Shape& a, const Shape& b, float k);
Shape Intersect(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
// Grows (positive) or shrinks (negative) the shape by `by`.
Shape Offset(const Shape& a, float by);
// A band of `width` centred on the edge.
Shape Edge(const Shape& a, float width);
Shape Translate(const Shape& a, glm::vec2 by);
Shape Rotate(const Shape& a, glm::vec2 pivot, float angle);
Shape Invert(const Shape& a);

}  // namespace quill::ui_gen
