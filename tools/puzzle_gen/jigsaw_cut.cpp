// Tabs and blanks as circles shared by neighbouring pieces, joined to the square with rounded necks.
#include "jigsaw_cut.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace quill::puzzle_gen {
namespace {

// Share of the cell: how far a knob's centre lies beyond its edge, and its radius. The circle crosses the
// edge in a neck narrower than its head.
constexpr float KnobOffset = 0.105f;
constexpr float KnobRadius = 0.150f;
constexpr float NeckRounding = 11.0f;  // pixels

float SmoothMin(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return glm::mix(b, a, h) - k * h * (1.0f - h);
}

float SmoothMax(float a, float b, float k) {
    return -SmoothMin(-a, -b, k);
}

float BoxDistance(glm::vec2 p, glm::vec2 min, glm::vec2 max) {
    const glm::vec2 c = (min + max) * 0.5f, h = (max - min) * 0.5f;
    const glm::vec2 q = glm::abs(p - c) - h;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}

}  // namespace

JigsawCut::JigsawCut(int columns, int rows, int cell, uint32_t seed)
    : columns_(columns),
      rows_(rows),
      cell_(cell),
      below_(size_t(columns * rows)),
      right_(size_t(columns * rows)) {
    Dice dice(seed + 17u);
    const float c = float(cell);
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < columns; ++k) {
            // Which side each tab bulges to, and a little wander along and across its edge, so no two cuts
            // look alike.
            const float downward = (dice.Next() & 1u) ? 1.0f : -1.0f;
            const float along = dice.Uniform(-0.07f, 0.07f), size = dice.Uniform(-0.015f, 0.015f);
            below_[size_t(r * columns + k)] = {
                glm::vec2((float(k) + 0.5f + along) * c, float(r + 1) * c + downward * KnobOffset * c),
                (KnobRadius + size) * c};
            const float rightward = (dice.Next() & 1u) ? 1.0f : -1.0f;
            const float along2 = dice.Uniform(-0.07f, 0.07f), size2 = dice.Uniform(-0.015f, 0.015f);
            right_[size_t(r * columns + k)] = {
                glm::vec2(float(k + 1) * c + rightward * KnobOffset * c, (float(r) + 0.5f + along2) * c),
                (KnobRadius + size2) * c};
        }
    }
}

float JigsawCut::Distance(int index, glm::vec2 p) const {
    const int r = index / columns_, k = index % columns_;
    const glm::vec2 min(float(k * cell_), float(r * cell_));
    const glm::vec2 max = min + glm::vec2(float(cell_));
    float d = BoxDistance(p, min, max);
    auto apply = [&](const Knob& knob) {
        const float circle = glm::length(p - knob.centre) - knob.radius;
        const bool outside =
            knob.centre.x < min.x || knob.centre.x > max.x || knob.centre.y < min.y || knob.centre.y > max.y;
        d = outside ? SmoothMin(d, circle, NeckRounding) : SmoothMax(d, -circle, NeckRounding);
    };
    if (r > 0) apply(Below(r - 1, k));
    if (r < rows_ - 1) apply(Below(r, k));
    if (k > 0) apply(Right(r, k - 1));
    if (k < columns_ - 1) apply(Right(r, k));
    return d;
}

Painting JigsawCut::CutPiece(const Painting& picture, int index, int margin) const {
    const int size = cell_ + 2 * margin;
    const int r = index / columns_, k = index % columns_;
    const glm::vec2 origin(float(k * cell_ - margin), float(r * cell_ - margin));
    const glm::vec3 cocoa = Hex(0x5A3A2E);
    Painting piece(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p = origin + glm::vec2(float(x) + 0.5f, float(y) + 0.5f);
            // The house drop shadow: Cocoa at 26 %, 6 px down, softened over about its blur.
            const float shadowD = Distance(index, p - glm::vec2(0.0f, 6.0f));
            const float shadow = 0.26f * (1.0f - glm::smoothstep(-8.0f, 12.0f, shadowD));
            piece.Set(x, y, glm::vec4(cocoa, 0.0f));
            piece.Blend(x, y, cocoa, shadow);
            const float d = Distance(index, p);
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover <= 0.0f) continue;
            glm::vec3 c = glm::vec3(picture.Sample(p));
            // The outline inside the silhouette: a warm dark rim, then a thin light bevel.
            const float inside = -d;
            if (inside < 3.5f) {
                c = glm::mix(c, cocoa, 0.55f * std::clamp(1.0f - (inside - 2.5f), 0.0f, 1.0f));
            } else if (inside < 7.0f) {
                c = glm::mix(c, glm::vec3(1.0f, 0.99f, 0.96f), 0.32f * (1.0f - (inside - 3.5f) / 3.5f));
            }
            piece.Blend(x, y, c, cover);
        }
    }
    return piece;
}

}  // namespace quill::puzzle_gen
