// The spinner on 32 units (128 px); the skies on 67.5 x 120 units (270 x 480 px).
#include "scene_art.h"

#include <cmath>

#include "art_kit.h"

namespace quill::ui_gen {
namespace {

// Paints the loading spinner, three portrait skies and two icons by layering shapes on the
// caller's Raster. Later calls cover earlier ones, so each function works from back to front. The
// skies share one recipe: SkyGradient fills the canvas, the sun or the stars and moon come next,
// Cloud adds clouds by day and at twilight, and Hills closes the foot. Positions are in units, not
// pixels, with y growing downward.
constexpr float Pi = 3.14159265358979f;
constexpr float SkyW = 67.5f;
constexpr float SkyH = 120.0f;

// Three bands: the top colour, the horizon colour at 70 % down, and the foot colour.
Paint SkyGradient(uint32_t top, uint32_t horizon, uint32_t foot) {
    // Captures by value because the paint is called after this function has returned. At p.y = 60,
    // t is 0.5 and the colour is 0.5 / 0.7, about 71 %, of the way from top to horizon. Both
    // branches give the horizon colour at 0.7, so no seam shows.
    return [=](glm::vec2 p) {
        const float t = p.y / SkyH;
        return t < 0.7f ? Mix(Hex(top), Hex(horizon), t / 0.7f)
                        : Mix(Hex(horizon), Hex(foot), (t - 0.7f) / 0.3f);
    };
}

// `c` is the centre of the flat base and `s` scales offsets, radii and blur together. The parts
// are joined before painting; painted one by one, a translucent colour would build up where they
// overlap.
void Cloud(Raster& r, glm::vec2 c, float s, Rgba colour) {
    const Shape cloud =
        Union({Ellipse(c, glm::vec2(9.0f, 3.2f) * s), Circle(c + glm::vec2(-3.5f, -2.2f) * s, 3.6f * s),
               Circle(c + glm::vec2(2.6f, -3.0f) * s, 4.4f * s)});
    r.Soft(cloud, 0.8f * s, colour);
}

// Rolling hills along the foot, so the sky reads as a view rather than a colour.
void Hills(Raster& r, uint32_t back, uint32_t front) {
    // The centres lie below the canvas foot at 120, so only the crowns show: the back hills peak
    // at y = 107 and 109, the front one at 115.
    r.Fill(Union(Ellipse({10.0f, 121.0f}, {34.0f, 14.0f}), Ellipse({58.0f, 124.0f}, {30.0f, 15.0f})),
           Hex(back));
    r.Fill(Ellipse({36.0f, 128.0f}, {44.0f, 13.0f}), Hex(front));
}

}  // namespace

void DrawSpinner(Raster& r) {
    // Eight dots round a circle, fading one after another: turned, it reads as motion.
    const glm::vec2 c(16.0f, 16.0f);
    for (int i = 0; i < 8; ++i) {
        // Sine for x and minus cosine for y start at the top and go clockwise: i = 0 lands at (16,
        // 5.5), i = 2 at (26.5, 16).
        const float a = 2.0f * Pi * static_cast<float>(i) / 8.0f;
        const glm::vec2 p = c + 10.5f * glm::vec2(std::sin(a), -std::cos(a));
        const float alpha = 0.25f + 0.75f * static_cast<float>(i) / 7.0f;
        // Dots grow from 2.0 to 3.2 as they get more opaque. The last reaches 10.5 + 3.2 + 0.8 =
        // 14.5 from the centre, inside the 16 available.
        const float radius = 2.0f + 1.2f * static_cast<float>(i) / 7.0f;
        r.Fill(Circle(p, radius + 0.8f), Hex(Palette::CoralDeep, alpha));
        r.Fill(Circle(p, radius), Hex(Palette::Cream, alpha));
    }
}

void DrawSkyDaytime(Raster& r) {
    // The second argument is a half-size, so the rectangle is twice the canvas and its
    // anti-aliased edges fall outside the picture.
    r.Fill(RoundRect({SkyW / 2, SkyH / 2}, {SkyW, SkyH}, 0.0f), SkyGradient(0x6FB8E8, 0xBFE4F5, 0xE8F6EC));
    r.Soft(Circle({50.0f, 22.0f}, 8.0f), 4.0f, Hex(0xFFF4C8, 0.9f));
    r.Fill(Circle({50.0f, 22.0f}, 5.5f), Hex(0xFFF8DA));
    Cloud(r, {18.0f, 30.0f}, 1.0f, Hex(0xFFFFFF, 0.9f));
    Cloud(r, {44.0f, 52.0f}, 0.8f, Hex(0xFFFFFF, 0.8f));
    Hills(r, 0xA9D98A, 0x8CC66E);
}

void DrawSkyTwilight(Raster& r) {
    // The horizon colour sits at y = 84, so the sun centred at 86 straddles it, well above the
    // hills.
    r.Fill(RoundRect({SkyW / 2, SkyH / 2}, {SkyW, SkyH}, 0.0f), SkyGradient(0x6C5A9E, 0xF59E7A, 0xFFD3A0));
    r.Soft(Circle({22.0f, 86.0f}, 9.0f), 5.0f, Hex(0xFFC27A, 0.9f));
    r.Fill(Circle({22.0f, 86.0f}, 6.5f), Hex(0xFFB060));
    Cloud(r, {46.0f, 40.0f}, 1.0f, Hex(0xF7A7A0, 0.75f));
    Cloud(r, {16.0f, 58.0f}, 0.7f, Hex(0xFCC3A0, 0.7f));
    Hills(r, 0x8E7A6E, 0x6E5E58);
}

void DrawSkyNight(Raster& r) {
    r.Fill(RoundRect({SkyW / 2, SkyH / 2}, {SkyW, SkyH}, 0.0f), SkyGradient(0x141A3C, 0x2E3A6E, 0x46507E));
    // Stars from a fixed scatter: the same sky every build.
    uint32_t seed = 12345u;
    for (int i = 0; i < 46; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
        // Each star takes two steps, x then y; an extra step or a swap would move the stars.
        seed = seed * 1664525u + 1013904223u;
        const float x = static_cast<float>(seed >> 8 & 0xFFFF) / 65535.0f * SkyW;
        seed = seed * 1664525u + 1013904223u;
        // Stars stop at y = 80, just above the horizon colour at 84.
        const float y = static_cast<float>(seed >> 8 & 0xFFFF) / 65535.0f * 80.0f;
        const float size = 0.35f + 0.35f * static_cast<float>(i % 3);
        r.Soft(Circle({x, y}, size), 0.3f, Hex(0xFFF6D8, 0.9f));
    }
    // A crescent moon.
    r.Soft(Circle({48.0f, 24.0f}, 7.0f), 3.5f, Hex(0xFFF2C0, 0.35f));
    // The cutting circle sits up and to the right, which leaves the lit edge at the lower left.
    r.Fill(Subtract(Circle({48.0f, 24.0f}, 5.5f), Circle({51.0f, 21.5f}, 4.8f)), Hex(0xFFF2C0));
    Hills(r, 0x253055, 0x1B2445);
}

// Both on 48 units (192 px), in the icons' sticker style.
void DrawIconLevelUp(Raster& r) {
    const Shape heart = Offset(Heart({24.0f, 40.0f}, 30.0f), 2.0f);
    ArtKit::Sticker(r, heart, VerticalGradient(10.0f, Hex(0xFF9AAB), 40.0f, Hex(Palette::Rose)),
                    Palette::RoseDeep);
    r.Fill(Ellipse({15.5f, 16.0f}, {2.2f, 3.4f}, 40.0f), Hex(0xFFFFFF, 0.85f));
    // Offset rounds the arrowhead's corners to go with the round-ended shaft. One joined shape
    // lets the shadow and the face reuse the same outline.
    const Shape arrow = Union(Capsule({24.0f, 31.0f}, {24.0f, 18.0f}, 2.6f),
                              Offset(Polygon({{24.0f, 11.5f}, {31.5f, 20.5f}, {16.5f, 20.5f}}), 1.2f));
    r.Fill(Translate(arrow, {0.0f, 1.0f}), Hex(Palette::RoseDeep, 0.6f));
    r.Fill(arrow, Hex(Palette::CreamLight));
}

void DrawIconGarden(Raster& r) {
    // A round tree on the left, a fence-edged bed of three flowers in front.
    ArtKit::Sticker(r, Capsule({15.0f, 36.0f}, {15.0f, 25.0f}, 2.2f), Palette::Wood, Palette::WoodDeep);
    const Shape crown =
        Union({Circle({15.0f, 17.0f}, 9.0f), Circle({9.5f, 22.0f}, 6.0f), Circle({21.0f, 22.0f}, 6.0f)});
    ArtKit::Sticker(r, crown, VerticalGradient(6.0f, Hex(Palette::LeafLight), 28.0f, Hex(Palette::Leaf)),
                    Palette::LeafDeep);
    const Shape bed = RoundRect({29.0f, 38.0f}, {14.0f, 4.5f}, 3.0f);
    ArtKit::Sticker(r, bed, VerticalGradient(33.0f, Hex(0xC98B5E), 43.0f, Hex(0xA86E48)), Palette::WoodDeep);
    const uint32_t petals[3] = {Palette::Rose, Palette::Butter, Palette::Sky};
    const uint32_t deep[3] = {Palette::RoseDeep, Palette::ButterDeep, Palette::SkyDeep};
    for (int i = 0; i < 3; ++i) {
        // Centres fall at x = 20.5, 29 and 37.5, with the middle flower 3 units higher.
        const glm::vec2 c(20.5f + 8.5f * static_cast<float>(i), 27.0f - (i == 1 ? 3.0f : 0.0f));
        // The stem ends at 34, just inside the bed whose top is at 33.5, so no gap shows.
        r.Fill(Capsule(c, {c.x, 34.0f}, 0.9f), Hex(Palette::LeafDeep));
        Shape flower = Circle(c, 1.6f);
        for (int k = 0; k < 5; ++k) {
            const float a = 2.0f * Pi * static_cast<float>(k) / 5.0f;
            // Petals are merged into one shape so that Sticker outlines the whole flower, not each
            // petal.
            flower = Union(flower, Circle(c + 2.6f * glm::vec2(std::sin(a), -std::cos(a)), 2.0f));
        }
        ArtKit::Sticker(r, flower, petals[i], deep[i]);
        r.Fill(Circle(c, 1.3f), Hex(0xFFF2B0));
    }
}

}  // namespace quill::ui_gen
