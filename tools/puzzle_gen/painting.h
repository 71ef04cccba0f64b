// Painting: a small floating-point RGBA canvas with the shapes the puzzle scenes are painted from.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace quill::puzzle_gen {

glm::vec3 Hex(uint32_t rgb);

// Straight-alpha colours, rows top to bottom, pixel centres at +0.5.
class Painting {
public:
    Painting(int width, int height)
        : width_(width), height_(height), pixels_(size_t(width) * size_t(height)) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    glm::vec4 At(int x, int y) const { return pixels_[Index(x, y)]; }
    // Bilinear, clamped to the edges.
    glm::vec4 Sample(glm::vec2 p) const;

    // Source over destination with `alpha` coverage.
    void Blend(int x, int y, glm::vec3 color, float alpha);
    void Set(int x, int y, glm::vec4 rgba) { pixels_[Index(x, y)] = rgba; }

    // From `top` at y = y0 to `bottom` at y = y1 (clamped beyond).
    void VerticalGradient(glm::vec3 top, glm::vec3 bottom, float y0, float y1);
    void Disc(glm::vec2 centre, float radius, glm::vec3 color, float alpha = 1.0f);
    void Ellipse(glm::vec2 centre, glm::vec2 radii, glm::vec3 color, float alpha = 1.0f,
                 float softness = 1.0f);
    // A hill: everything below y = base - height * (bump across x) between x0 and x1, soft-edged.
    void Hill(float centreX, float halfWidth, float base, float height, glm::vec3 top, glm::vec3 bottom);
    void Line(glm::vec2 a, glm::vec2 b, float width, glm::vec3 color, float alpha = 1.0f);
    // A five-petal flower with a centre.
    void Flower(glm::vec2 centre, float radius, glm::vec3 petals, glm::vec3 heart);
    // `other` (straight alpha, same size or smaller) laid over this one with its top-left at `at`.
    void Over(const std::vector<uint8_t>& rgba, int width, int height, glm::ivec2 at);

    // 8-bit straight alpha; a fully clear pixel keeps its colour so filtering never darkens edges.
    std::vector<uint8_t> Rgba8() const;

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }
    int width_, height_;
    std::vector<glm::vec4> pixels_;
};

// A repeatable stream of numbers for one picture.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    uint32_t Next();
    float Uniform(float lo, float hi);

private:
    uint32_t state_;
};

}  // namespace quill::puzzle_gen
