// Raster painting: coverage from distances, adaptive supersampling at edges, soft gaussian edges.
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace quill::ui_gen {
namespace {

// Paints signed distance shapes onto a float canvas and converts the result to 8-bit pixels. Fill
// and Soft take a pixel range from Span, turn distances into coverage from 0 to 1 and pass it to
// Blend, which composites over what is already there, so the order of calls is the stacking order.
// Shapes and paints are asked about pixel centres divided by unit_, while Coverage scales
// distances back to pixels. Colour stays premultiplied on the canvas until ToRgba8 divides the
// alpha out.
constexpr int SubSamples = 4;  // per axis, at edge pixels only

}  // namespace

Rgba Hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Paint Solid(Rgba colour) {
    return [colour](glm::vec2) { return colour; };
}

// y0 and y1 must differ, since their difference is the divisor. A quarter of the way down, the
// eased weight is 0.0625 * 2.5, about 0.16.
Paint VerticalGradient(float y0, Rgba top, float y1, Rgba bottom) {
    return [=](glm::vec2 p) {
        const float t = std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f);
        // Smoothstep keeps the ends of the gradient from banding against flat areas.
        return Mix(top, bottom, t * t * (3.0f - 2.0f * t));
    };
}

Raster::Raster(int width, int height, float unit)
    : width_(width), height_(height), unit_(unit), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Gives a half-open pixel range with two pixels of margin for the soft edge. Clamping happens in
// float, before the cast, so even the enormous box of an inverted shape converts to a valid int. A
// box well off the canvas gives an empty range, for instance x0 = 0 and x1 = -1.
void Raster::Span(const Box& box, int& x0, int& y0, int& x1, int& y1) const {
    auto clampTo = [](float v, int hi) {
        return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(hi)));
    };
    x0 = std::max(0, clampTo(std::floor(box.min.x * unit_) - 2.0f, width_));
    y0 = std::max(0, clampTo(std::floor(box.min.y * unit_) - 2.0f, height_));
    x1 = std::min(width_, clampTo(std::ceil(box.max.x * unit_) + 2.0f, width_));
    y1 = std::min(height_, clampTo(std::ceil(box.max.y * unit_) + 2.0f, height_));
}

float Raster::Coverage(const Shape& shape, int x, int y) const {
    const glm::vec2 centre((x + 0.5f) / unit_, (y + 0.5f) / unit_);
    const float d = shape(centre) * unit_;  // in pixels
    // A pixel's corner is about 0.71 pixels from its centre, so at a distance of 1 or more the
    // edge cannot cross it and the 16 samples can be skipped. This relies on shapes returning
    // near-true distances close to their edge.
    if (d >= 1.0f) return 0.0f;
    if (d <= -1.0f) return 1.0f;
    float sum = 0.0f;
    for (int sy = 0; sy < SubSamples; ++sy) {
        for (int sx = 0; sx < SubSamples; ++sx) {
            const glm::vec2 p((x + (sx + 0.5f) / SubSamples) / unit_, (y + (sy + 0.5f) / SubSamples) / unit_);
            // Each sample is itself a small box filter, so 16 samples give a smooth ramp.
            sum += std::clamp(0.5f - shape(p) * unit_ * SubSamples, 0.0f, 1.0f);
        }
    }
    return sum / (SubSamples * SubSamples);
}

// Takes a straight colour and multiplies it by its effective alpha while compositing. White at
// half coverage on an empty pixel stores 0.5 in all four channels; a second such pass gives 0.75.
// The caller must keep x and y inside the canvas.
void Raster::Blend(int x, int y, const Rgba& c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    float* p = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r * a + p[0] * (1.0f - a);
    p[1] = c.g * a + p[1] * (1.0f - a);
    p[2] = c.b * a + p[2] * (1.0f - a);
    p[3] = a + p[3] * (1.0f - a);
}

void Raster::Fill(const Shape& shape, const Paint& paint) {
    int x0, y0, x1, y1;
    Span(shape.Bounds(), x0, y0, x1, y1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float cover = Coverage(shape, x, y);
            // The paint is sampled once, at the pixel centre; supersampling applies to the shape
            // alone.
            if (cover > 0.0f) Blend(x, y, paint(glm::vec2((x + 0.5f) / unit_, (y + 0.5f) / unit_)), cover);
        }
    }
}

void Raster::Soft(const Shape& shape, float sigma, Rgba colour, const Shape* clip) {
    int x0, y0, x1, y1;
    // A clip limits the range by itself, which matters for inner shadows, where the shape is
    // inverted and has a huge box. Otherwise the box grows by 3.5 sigma, beyond which coverage is
    // under 0.03%.
    Span(clip ? clip->Bounds() : shape.Bounds().Grown(sigma * 3.5f), x0, y0, x1, y1);
    const float scale = 1.0f / (sigma * std::sqrt(2.0f));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const glm::vec2 p((x + 0.5f) / unit_, (y + 0.5f) / unit_);
            // This is a straight edge blurred by a gaussian: 0.5 on the edge, about 0.16 one sigma
            // outside and 0.84 one sigma inside. Sigma must be above zero.
            float cover = 0.5f * std::erfc(shape(p) * scale);
            if (clip && cover > 0.0f) cover *= Coverage(*clip, x, y);
            if (cover > 0.0f) Blend(x, y, colour, cover);
        }
    }
}

std::vector<uint8_t> Raster::ToRgba8() const {
    const size_t n = static_cast<size_t>(width_) * height_;
    std::vector<uint8_t> out(n * 4, 0);
    std::vector<float> colour(n * 3, 0.0f);
    std::vector<bool> known(n, false);
    for (size_t i = 0; i < n; ++i) {
        const float a = px_[i * 4 + 3];
        out[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        // The test uses the rounded alpha, so a pixel too faint to show counts as transparent and
        // gets its colour from its neighbours, not from a division by a tiny alpha.
        if (out[i * 4 + 3] == 0) continue;
        for (int c = 0; c < 3; ++c) colour[i * 3 + c] = std::clamp(px_[i * 4 + c] / a, 0.0f, 1.0f);
        known[i] = true;
    }
    // Bleed colour a few pixels into the transparent area.
    for (int pass = 0; pass < 4; ++pass) {
        // Pixels filled in this pass are marked in `next` alone, so each pass grows by exactly one
        // pixel. Marking them in `known` would let colour run right and down along the scan.
        // Pixels more than four steps from a painted one stay black with zero alpha.
        std::vector<bool> next = known;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const size_t i = static_cast<size_t>(y) * width_ + x;
                if (known[i]) continue;
                float sum[3] = {0, 0, 0};
                int count = 0;
                for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                    const size_t j = static_cast<size_t>(ny) * width_ + nx;
                    if (!known[j]) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += colour[j * 3 + c];
                    ++count;
                }
                if (count == 0) continue;
                for (int c = 0; c < 3; ++c) colour[i * 3 + c] = sum[c] / static_cast<float>(count);
                next[i] = true;
            }
        }
        known = std::move(next);
    }
    for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) {
            out[i * 4 + c] = static_cast<uint8_t>(std::lround(colour[i * 3 + c] * 255.0f));
        }
    }
    return out;
}

}  // namespace quill::ui_gen
