// The gift button's pictures.
#include "gift_art.h"

#include <cmath>

#include "art_kit.h"

namespace quill::ui_gen {
namespace {

constexpr float Pi = 3.14159265358979f;

// The badges are drawn at half the icons' size (24 units, 96 px): they show at half a button's width.
constexpr float B = 0.5f;

glm::vec2 At(float x, float y) {
    return glm::vec2(x, y) * B;
}

// A badge disc with a pale rim, so it reads over the button it sits on.
void BadgeFace(Raster& r, uint32_t top, uint32_t bottom, uint32_t lip) {
    const glm::vec2 c = At(24.0f, 23.0f);
    r.Fill(Circle(c, 21.5f * B), Hex(Palette::CreamLight));
    ArtKit::RaisedFace(r, Circle(c, 18.5f * B), top, bottom, lip);
}

}  // namespace

void DrawIconGift(Raster& r) {
    const glm::vec2 c(24.0f, 23.0f);
    ArtKit::RaisedFace(r, Circle(c, 21.0f), Palette::CreamLight, Palette::Cream, Palette::CreamShade);
    // The box, its lid, the ribbon crossing both, and the bow on top.
    const Shape box = RoundRect({24.0f, 30.0f}, {10.0f, 8.0f}, 1.6f);
    ArtKit::Sticker(r, box, VerticalGradient(22.0f, Hex(0xFF9AAE), 38.0f, Hex(Palette::Rose)),
                    Palette::RoseDeep);
    const Shape lid = RoundRect({24.0f, 20.5f}, {12.0f, 3.2f}, 1.6f);
    ArtKit::Sticker(r, lid, VerticalGradient(17.0f, Hex(0xFFB3C1), 24.0f, Hex(0xFF8FA5)), Palette::RoseDeep);
    const Rgba ribbon = Hex(Palette::Butter);
    r.Fill(Intersect(RoundRect({24.0f, 30.0f}, {2.2f, 9.0f}, 0.5f), box), ribbon);
    r.Fill(Intersect(RoundRect({24.0f, 20.5f}, {2.2f, 4.0f}, 0.5f), lid), ribbon);
    const Shape bow =
        Union({Ellipse({19.5f, 14.5f}, {4.6f, 3.0f}, -25.0f), Ellipse({28.5f, 14.5f}, {4.6f, 3.0f}, 25.0f)});
    ArtKit::Sticker(r, bow, Palette::Butter, Palette::ButterDeep);
    ArtKit::Sticker(r, Circle({24.0f, 16.5f}, 2.2f), Palette::Butter, Palette::ButterDeep);
    r.Fill(Capsule({16.5f, 26.0f}, {16.5f, 33.0f}, 0.9f), Hex(0xFFFFFF, 0.55f));
}

void DrawIconClock(Raster& r) {
    BadgeFace(r, Palette::Butter, Palette::ButterDeep, Palette::ButterDeep);
    const glm::vec2 c = At(24.0f, 23.0f);
    r.Fill(Circle(c, 13.0f * B), Hex(Palette::CreamLight));
    for (int i = 0; i < 12; i += 3) {
        const float a = 2.0f * Pi * static_cast<float>(i) / 12.0f;
        const glm::vec2 d(std::sin(a), -std::cos(a));
        r.Fill(Capsule(c + d * 10.0f * B, c + d * 11.2f * B, 0.9f * B), Hex(Palette::CocoaSoft));
    }
    const Rgba hand = Hex(Palette::Cocoa);
    r.Fill(Capsule(c, c + At(0.0f, -8.5f), 1.3f * B), hand);
    r.Fill(Capsule(c, c + At(6.0f, 2.5f), 1.3f * B), hand);
    r.Fill(Circle(c, 1.8f * B), Hex(Palette::CoralDeep));
}

void DrawIconAd(Raster& r) {
    BadgeFace(r, Palette::Sky, Palette::SkyDeep, Palette::SkyDeep);
    // A little screen with a play triangle.
    r.Fill(RoundRect(At(24.0f, 23.0f), At(11.0f, 8.0f), 2.4f * B), Hex(Palette::CreamLight));
    const Shape play = Offset(Polygon({At(21.0f, 18.0f), At(29.0f, 23.0f), At(21.0f, 28.0f)}), 0.8f * B);
    r.Fill(play, Hex(Palette::CoralDeep));
}

}  // namespace quill::ui_gen
