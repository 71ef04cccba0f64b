// Procedural pictures: every pixel is a pure function of its coordinates, so the bytes never change.
#include "model_gen/pattern_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace quill::model_gen {

namespace {

// Draws small RGBA pictures by evaluating a colour formula at every pixel centre. Each picture
// function hands Draw a lambda from (u, v) to a colour, and Draw turns the returned floats into
// bytes. The irregular patterns rest on an integer hash that gives every lattice point a fixed
// value, which the noise functions blend smoothly between points. Nothing is stored between calls,
// so the functions can be called in any order.
constexpr float kPi = std::numbers::pi_v<float>;

// The casts to unsigned make negative coordinates and overflowing products wrap in a defined way.
// The shifts carry high bits down, which matters because Lattice keeps only the low 16 bits.
uint32_t Hash(int x, int y, int z, int seed) {
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ uint32_t(z) * 0xcb1ab31fu ^
                 uint32_t(seed) * 0x165667b1u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Dividing by 65535, the largest 16-bit value, makes both 0 and 1 reachable.
float Lattice(int x, int y, int z, int seed) {
    return float(Hash(x, y, z, seed) & 0xffffu) / 65535.0f;
}

// The slope is zero at t = 0 and t = 1, so neighbouring noise cells join without a visible crease.
// Fade(0.25) is 0.0625 * 2.5 = 0.156.
float Fade(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// The edges may be given in falling order, which turns the ramp round: Smooth(1.0, 0.2, 0.6) has t
// = -0.4 / -0.8 = 0.5, and any x above 1.0 gives 0. Equal edges would divide by zero.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Periodic noise for tiling pictures: the lattice wraps every `period` cells.
float TiledNoise(float x, float y, int period, int seed) {
    // Floor rather than a plain cast, so that negative coordinates also round down and the
    // fraction stays between 0 and 1.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = Fade(x - float(x0)), fy = Fade(y - float(y0));
    auto at = [&](int i, int j) {
        // The second modulo handles negative indices: with period 5, -1 becomes 4 and 5 becomes 0,
        // so the last cell blends into the first.
        return Lattice(((i % period) + period) % period, ((j % period) + period) % period, 0, seed);
    };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
}

// Pixels are sampled at their centres, so a width of 4 gives u = 0.125, 0.375, 0.625 and 0.875,
// never 0 or 1. Rows are stored from v = 0 onward, four bytes to a pixel.
Image Draw(std::string name, int width, int height, const std::function<glm::vec4(float u, float v)>& pixel) {
    Image image;
    image.name = std::move(name);
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const glm::vec4 c = pixel((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
            uint8_t* p = &image.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // Clamping has to come before the narrowing: 1.2 would become 306 and wrap to 50 as a
            // byte.
            for (int k = 0; k < 4; ++k) p[k] = uint8_t(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
        }
    }
    return image;
}

// Because t is clamped, the result never overshoots either colour.
glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

// Blends the eight corners of the surrounding unit cell along x, then y, then z. Unlike TiledNoise
// the lattice does not wrap, so the result does not tile.
float ValueNoise(float x, float y, float z, int seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y)), z0 = int(std::floor(z));
    const float fx = Fade(x - float(x0)), fy = Fade(y - float(y0)), fz = Fade(z - float(z0));
    float c[2][2][2];
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            for (int k = 0; k < 2; ++k) c[i][j][k] = Lattice(x0 + i, y0 + j, z0 + k, seed);
        }
    }
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const float x00 = lerp(c[0][0][0], c[1][0][0], fx), x10 = lerp(c[0][1][0], c[1][1][0], fx);
    const float x01 = lerp(c[0][0][1], c[1][0][1], fx), x11 = lerp(c[0][1][1], c[1][1][1], fx);
    return lerp(lerp(x00, x10, fy), lerp(x01, x11, fy), fz);
}

Image DotPattern(std::string name, const glm::vec3& base, const glm::vec3& dot, int size, int dotsPerRow) {
    const float cell = 1.0f / float(dotsPerRow);
    // At 0.28 of a cell, dots are 0.56 cells across and neighbours stay clear of each other.
    const float radius = cell * 0.28f;
    return Draw(std::move(name), size, size, [&](float u, float v) {
        // Staggered rows: every other row shifts half a cell; the even count keeps the tiling seamless.
        float best = 1e9f;
        for (int dy = -1; dy <= 1; ++dy) {
            const int row = int(std::floor(v / cell)) + dy;
            // An odd negative row has remainder -1, not 1, so the test is against 0; row -1 is
            // shifted like any other odd row.
            const float shift = (row % 2 == 0) ? 0.0f : 0.5f * cell;
            const float cy = (float(row) + 0.5f) * cell;
            // Snaps u to the nearest dot centre in this row. With cell 0.25, no shift and u = 0.3,
            // the rounding of 0.7 gives 1 and the centre is 0.375.
            const float cx = std::round((u - shift) / cell - 0.5f) * cell + 0.5f * cell + shift;
            for (int dx = -1; dx <= 1; ++dx) {
                best = std::min(best, glm::length(glm::vec2(u - (cx + float(dx) * cell), v - cy)));
            }
        }
        const float edge = 1.5f / float(size);
        // The falling edges give 1 inside the dot and 0 outside, over a ramp three pixels wide.
        const float inside = Smooth(radius + edge, radius - edge, best);
        // At pixel centres both sines are 1 or -1, so the brightness alternates between 1.0 and
        // 0.92 like a checkerboard.
        const float weave = 0.96f + 0.04f * std::sin(u * float(size) * kPi) * std::sin(v * float(size) * kPi);
        return glm::vec4(Mix(base, dot, inside) * weave, 1.0f);
    });
}

Image Camouflage(std::string name, int size) {
    const glm::vec3 colors[] = {
        {0.42f, 0.47f, 0.26f}, {0.27f, 0.34f, 0.18f}, {0.52f, 0.43f, 0.28f}, {0.16f, 0.15f, 0.11f}};
    return Draw(std::move(name), size, size, [&](float u, float v) {
        glm::vec3 c = colors[0];
        // Layers of blobs from periodic noise at a few scales, each painting over the one below.
        for (int layer = 1; layer < 4; ++layer) {
            // The periods are whole numbers, 5, 6 and 7, so each layer repeats exactly at the
            // picture's border.
            const int period = 4 + layer;
            const float n =
                0.65f * TiledNoise(u * float(period), v * float(period), period, layer) +
                0.35f * TiledNoise(u * float(period * 2), v * float(period * 2), period * 2, layer + 10);
            // The narrow ramp from 0.56 to 0.6 cuts the smooth noise into blobs with nearly hard
            // edges.
            c = Mix(c, colors[layer], Smooth(0.56f, 0.6f, n));
        }
        return glm::vec4(c, 1.0f);
    });
}

Image RainbowStripes(std::string name, int size) {
    const glm::vec3 bands[] = {{0.93f, 0.27f, 0.30f}, {0.98f, 0.58f, 0.22f}, {0.99f, 0.86f, 0.28f},
                               {0.38f, 0.78f, 0.39f}, {0.27f, 0.60f, 0.93f}, {0.55f, 0.39f, 0.85f}};
    constexpr int kBands = 6;
    return Draw(std::move(name), size, size, [&](float, float v) {
        const float x = v * float(kBands);
        // The min keeps the index inside the table should x round up to 6. For v = 0.99, x is
        // 5.94, so band 5 is already halfway to band 0.
        const int i = std::min(kBands - 1, int(x));
        const float f = x - float(i);
        // Soft seams between bands; the last band blends back into the first so the texture tiles.
        const glm::vec3 c = Mix(bands[i], bands[(i + 1) % kBands], Smooth(0.88f, 1.0f, f));
        return glm::vec4(c, 1.0f);
    });
}

Image GoldSheen(std::string name, int size) {
    return Draw(std::move(name), size, size, [&](float u, float v) {
        // Both sines run through one full turn over the picture, so the wavy highlight meets
        // itself at all four borders.
        const float sheen = 0.5f + 0.5f * std::sin(2.0f * kPi * (u + 0.35f * std::sin(2.0f * kPi * v)));
        const float grain = TiledNoise(u * 32.0f, v * 32.0f, 32, 7);
        const glm::vec3 deep(0.72f, 0.50f, 0.12f), bright(1.0f, 0.88f, 0.45f);
        return glm::vec4(Mix(deep, bright, 0.25f + 0.6f * sheen) * (0.92f + 0.12f * grain), 1.0f);
    });
}

Image Weave(std::string name, const glm::vec3& color, int size) {
    return Draw(std::move(name), size, size, [&](float u, float v) {
        // At pixel centres the sine is 0.707 twice, then -0.707 twice, so threads are two pixels
        // wide and the pattern repeats every four. The size must be a multiple of four for it to
        // tile.
        const float warp = std::sin(u * float(size) * kPi * 0.5f),
                    weft = std::sin(v * float(size) * kPi * 0.5f);
        return glm::vec4(color * (0.94f + 0.06f * warp * weft), 1.0f);
    });
}

Image PickSparkle(int size) {
    return Draw("pick_sparkle", size, size, [&](float u, float v) {
        const float x = (u - 0.5f) * 2.0f, y = (v - 0.5f) * 2.0f;
        // Past r = 1 the ray width below turns negative and its ramp returns 1; the second factor,
        // zero from there on, is what keeps the corners empty.
        const float r = std::sqrt(x * x + y * y);
        // Four thin rays that narrow toward their tips, a smaller diagonal pair, and a round glow.
        const float ray = std::max(Smooth(0.09f * (1.0f - r), 0.0f, std::fabs(x)) * Smooth(1.0f, 0.2f, r),
                                   Smooth(0.09f * (1.0f - r), 0.0f, std::fabs(y)) * Smooth(1.0f, 0.2f, r));
        // Distances to the two diagonals; 0.7071 is one over the square root of two.
        const float d1 = std::fabs(x - y) * 0.7071f, d2 = std::fabs(x + y) * 0.7071f;
        const float diag =
            std::max(Smooth(0.05f * (1.0f - r), 0.0f, d1), Smooth(0.05f * (1.0f - r), 0.0f, d2)) *
            Smooth(0.55f, 0.1f, r);
        const float glow = std::exp(-r * r * 9.0f);
        const float core = Smooth(0.16f, 0.0f, r);
        // Taking the maximum rather than a sum keeps overlapping parts from building up a hard
        // bright patch.
        const float alpha = std::clamp(std::max({ray, diag * 0.8f, glow * 0.7f, core}), 0.0f, 1.0f);
        const glm::vec3 c =
            Mix(glm::vec3(1.0f, 0.86f, 0.42f), glm::vec3(1.0f, 1.0f, 0.96f), std::max(core, ray));
        return glm::vec4(c, alpha);
    });
}

Image CarrotCrumb(int size) {
    return Draw("carrot_crumb", size, size, [&](float u, float v) {
        // Here y points up, unlike in the other pictures, because the light below is computed from
        // y - x.
        const float x = (u - 0.5f) * 2.0f, y = (0.5f - v) * 2.0f;
        const float r = std::sqrt(x * x + y * y);
        const float angle = std::atan2(y, x);
        // A lumpy chip rather than a disc, lit from the upper left with a darker rim.
        const float edge =
            0.74f + 0.11f * std::sin(3.0f * angle + 0.7f) + 0.06f * std::sin(5.0f * angle + 2.1f);
        // The outline radius stays between 0.57 and 0.91, so even with the 0.06 softening the chip
        // ends inside the picture.
        const float alpha = Smooth(edge + 0.06f, edge - 0.06f, r);
        // At x = -0.5, y = 0.5 this gives 0.865, and at the opposite point 0.235.
        const float light = std::clamp(0.55f + 0.45f * (y - x) * 0.7f, 0.0f, 1.0f);
        glm::vec3 c = Mix(glm::vec3(0.86f, 0.36f, 0.06f), glm::vec3(1.0f, 0.66f, 0.26f), light);
        c = Mix(c, glm::vec3(0.7f, 0.27f, 0.04f), Smooth(edge - 0.3f, edge, r) * 0.6f);
        return glm::vec4(c, alpha);
    });
}

Image GiftBurst(int size) {
    return Draw("gift_burst", size, size, [&](float u, float v) {
        const float x = (u - 0.5f) * 2.0f, y = (v - 0.5f) * 2.0f;
        const float r = std::sqrt(x * x + y * y);
        // As y runs down, straight up is -pi/2; the quarter turn makes it 0, where the cosine
        // peaks, so one point faces up.
        const float a = std::atan2(y, x) + std::numbers::pi_v<float> / 2.0f;
        // A star's edge swings between its inner and outer radius five times round.
        const float k = 0.5f + 0.5f * std::cos(5.0f * a);
        // The radius runs from 0.42 to 0.92. Squaring k narrows the points: halfway, k = 0.5 gives
        // 0.545 rather than 0.67.
        const float edge = 0.42f + 0.5f * std::pow(k, 2.0f);
        const float star = Smooth(edge + 0.06f, edge - 0.06f, r);
        const float glow = std::exp(-r * r * 6.0f) * 0.5f;
        const glm::vec3 col =
            Mix(glm::vec3(1.0f, 0.78f, 0.3f), glm::vec3(1.0f, 0.97f, 0.85f), Smooth(0.5f, 0.0f, r));
        return glm::vec4(col, std::clamp(std::max(star, glow), 0.0f, 1.0f));
    });
}

}  // namespace quill::model_gen
