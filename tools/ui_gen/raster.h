// Raster: a premultiplied RGBA float canvas that shapes are painted onto, anti-aliased by supersampling.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "shape.h"

namespace quill::ui_gen {

// Straight (not premultiplied) colour.
struct Rgba {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

Rgba Hex(uint32_t rgb, float alpha = 1.0f);
Rgba Mix(const Rgba& a, const Rgba& b, float t);

// Colour at a point, in picture units.
using Paint = std::function<Rgba(glm::vec2)>;
Paint Solid(Rgba colour);
// From `top` at y0 to `bottom` at y1, flat beyond.
Paint VerticalGradient(float y0, Rgba top, float y1, Rgba bottom);

// Pictures are drawn in units of `unit` pixels, origin top-left, y down.
class Raster {
public:
    Raster(int width, int height, float unit);

    int Width() const { return width_; }
    int Height() const { return height_; }
    float Unit() const { return unit_; }

    // Paints the inside of the shape; edge pixels are supersampled.
    void Fill(const Shape& shape, const Paint& paint);
    void Fill(const Shape& shape, Rgba colour) { Fill(shape, Solid(colour)); }
    // Paints a blurred copy of the shape (edge profile of a gaussian of `sigma` units), optionally only
    // where `clip` is: drop shadows, glows and inner shadows.
    void Soft(const Shape& shape, float sigma, Rgba colour, const Shape* clip = nullptr);

    // 8-bit straight RGBA, rows top to bottom. Fully transparent pixels take the colour of their nearest
    // painted neighbours so filtering never pulls in black.
    std::vector<uint8_t> ToRgba8() const;

private:
    float Coverage(const Shape& shape, int x, int y) const;
    void Blend(int x, int y, const Rgba& colour, float coverage);
    void Span(const Box& box, int& x0, int& y0, int& x1, int& y1) const;

    int width_;
    int height_;
    float unit_;
    std::vector<float> px_;  // premultiplied
};

}  // namespace quill::ui_gen
