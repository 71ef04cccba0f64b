// The puzzle scenes' brushes.
#include "painting.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace quill::puzzle_gen {

// Draws soft-edged shapes on a float canvas and reads it back, between pixels or as bytes. A shape
// gives each pixel a cover from 0 to 1 by how far its centre lies inside the rim, and Blend mixes
// the colour in by that share, so later shapes lie over earlier ones and the order of calls is the
// order of depth. Blend also drops pixels off the canvas, which lets shapes run past its edges.
glm::vec3 Hex(uint32_t rgb) {
    return glm::vec3(float((rgb >> 16) & 0xff), float((rgb >> 8) & 0xff), float(rgb & 0xff)) / 255.0f;
}

// Each step works on the result of the one before, so their order is part of the sequence. A zero
// state would stay zero for good; the constructor's multiply and add keep seed 0 from starting
// there.
uint32_t Dice::Next() {
    // xorshift32: the same numbers on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Takes one number from the stream and moves in millionths of the span: a remainder of 250000
// between -0.07 and 0.07 gives -0.035.
float Dice::Uniform(float lo, float hi) {
    return lo + (hi - lo) * float(Next() % 1000000u) / 1000000.0f;
}

glm::vec4 Painting::Sample(glm::vec2 p) const {
    // Pixel centres lie at +0.5, so x = 3.5 reads column 3 alone and x = 4.0 mixes columns 3 and 4
    // equally. Clamping before the cast keeps the indices valid for At, which checks nothing.
    const float fx = std::clamp(p.x - 0.5f, 0.0f, float(width_ - 1));
    const float fy = std::clamp(p.y - 0.5f, 0.0f, float(height_ - 1));
    const int x0 = int(fx), y0 = int(fy);
    const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    const float tx = fx - float(x0), ty = fy - float(y0);
    const glm::vec4 top = glm::mix(At(x0, y0), At(x1, y0), tx);
    const glm::vec4 bottom = glm::mix(At(x0, y1), At(x1, y1), tx);
    return glm::mix(top, bottom, ty);
}

void Painting::Blend(int x, int y, glm::vec3 color, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.0f) return;
    glm::vec4& d = pixels_[Index(x, y)];
    alpha = std::min(alpha, 1.0f);
    // Alpha 0.5 over a pixel of alpha 0.26 leaves 0.5 + 0.26 * 0.5 = 0.63. The colours are summed
    // by their shares and divided by this, so the stored colour stays unweighted by alpha.
    const float outA = alpha + d.a * (1.0f - alpha);
    if (outA <= 0.0f) return;
    const glm::vec3 rgb = (color * alpha + glm::vec3(d) * d.a * (1.0f - alpha)) / outA;
    d = glm::vec4(rgb, outA);
}

void Painting::VerticalGradient(glm::vec3 top, glm::vec3 bottom, float y0, float y1) {
    for (int y = 0; y < height_; ++y) {
        // y0 and y1 must differ. The curve below eases both ends: a quarter of the way down, only
        // about 0.16 of the bottom colour is in.
        const float t = std::clamp((float(y) + 0.5f - y0) / (y1 - y0), 0.0f, 1.0f);
        const glm::vec3 c = glm::mix(top, bottom, t * t * (3.0f - 2.0f * t));
        for (int x = 0; x < width_; ++x) Blend(x, y, c, 1.0f);
    }
}

void Painting::Ellipse(glm::vec2 centre, glm::vec2 radii, glm::vec3 color, float alpha, float softness) {
    const int x0 = std::max(0, int(centre.x - radii.x - softness - 1)),
              x1 = std::min(width_ - 1, int(centre.x + radii.x + softness + 1));
    const int y0 = std::max(0, int(centre.y - radii.y - softness - 1)),
              y1 = std::min(height_ - 1, int(centre.y + radii.y + softness + 1));
    const float scale = std::min(radii.x, radii.y);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 q = (glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - centre) / radii;
            const float d = (glm::length(q) - 1.0f) * scale;  // roughly pixels from the rim
            // Half at the rim, full half a softness inside it and nothing half a softness outside.
            // Softness and both radii are divisors, so none may be zero.
            const float cover = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
            Blend(x, y, color, cover * alpha);
        }
    }
}

void Painting::Disc(glm::vec2 centre, float radius, glm::vec3 color, float alpha) {
    Ellipse(centre, glm::vec2(radius), color, alpha, 1.0f);
}

void Painting::Hill(float centreX, float halfWidth, float base, float height, glm::vec3 top,
                    glm::vec3 bottom) {
    for (int x = 0; x < width_; ++x) {
        const float u = (float(x) + 0.5f - centreX) / halfWidth;
        // A bell curve, so halfWidth is not where the hill ends: there it still has about a fifth
        // of its height.
        const float bump = std::exp(-u * u * 1.6f);
        const float edge = base - height * bump;
        for (int y = std::max(0, int(edge) - 1); y < height_; ++y) {
            // The share of the pixel below the edge: with the edge at y + 0.3 it is 0.7.
            const float cover = std::clamp(float(y) + 0.5f - edge + 0.5f, 0.0f, 1.0f);
            const float t = std::clamp((float(y) - edge) / std::max(1.0f, float(height_) - edge), 0.0f, 1.0f);
            Blend(x, y, glm::mix(top, bottom, t), cover);
        }
    }
}

void Painting::Line(glm::vec2 a, glm::vec2 b, float width, glm::vec3 color, float alpha) {
    const float r = width * 0.5f;
    const int x0 = std::max(0, int(std::min(a.x, b.x) - r - 1)),
              x1 = std::min(width_ - 1, int(std::max(a.x, b.x) + r + 1));
    const int y0 = std::max(0, int(std::min(a.y, b.y) - r - 1)),
              y1 = std::min(height_ - 1, int(std::max(a.y, b.y) + r + 1));
    const glm::vec2 ab = b - a;
    // The floor lets a and b coincide: t is then 0 and the line becomes a dot of its width.
    const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
            const float d = glm::length(p - (a + ab * t)) - r;
            Blend(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f) * alpha);
        }
    }
}

void Painting::Flower(glm::vec2 centre, float radius, glm::vec3 petals, glm::vec3 heart) {
    for (int k = 0; k < 5; ++k) {
        // Petals stand 72 degrees apart; the quarter turn back points the first one up, as y runs
        // down.
        const float a = 6.2831853f * float(k) / 5.0f - 1.5707963f;
        Disc(centre + glm::vec2(std::cos(a), std::sin(a)) * radius * 0.55f, radius * 0.48f, petals);
    }
    Disc(centre, radius * 0.34f, heart);
}

void Painting::Over(const std::vector<uint8_t>& rgba, int width, int height, glm::ivec2 at) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            Blend(at.x + x, at.y + y, glm::vec3(p[0], p[1], p[2]) / 255.0f, float(p[3]) / 255.0f);
        }
    }
}

std::vector<uint8_t> Painting::Rgba8() const {
    std::vector<uint8_t> out(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        // Clamped first, because a value outside 0 to 1 would not fit the byte.
        const glm::vec4 c = glm::clamp(pixels_[i], glm::vec4(0.0f), glm::vec4(1.0f));
        for (int k = 0; k < 4; ++k) out[i * 4 + size_t(k)] = uint8_t(std::lround(c[k] * 255.0f));
    }
    return out;
}

}  // namespace quill::puzzle_gen
