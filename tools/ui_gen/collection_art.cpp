// Collection art on the 48-unit icon grid (192 px), outlines ArtKit::Outline wide.
#include "collection_art.h"

#include "art_kit.h"

namespace quill::ui_gen {
namespace {

Rgba White(float alpha) {
    return Hex(0xFFFFFF, alpha);
}

}  // namespace

// A rose bow tie with a butter star over its corner: what the rabbit can wear and collect.
void DrawIconCollection(Raster& r) {
    const glm::vec2 c(23.0f, 26.0f);
    const Shape left = Offset(Polygon({c + glm::vec2(-2.5f, -2.0f), c + glm::vec2(-15.0f, -10.0f),
                                       c + glm::vec2(-15.0f, 10.0f), c + glm::vec2(-2.5f, 2.0f)}),
                              2.2f);
    const Shape right = Offset(Polygon({c + glm::vec2(2.5f, -2.0f), c + glm::vec2(15.0f, -10.0f),
                                        c + glm::vec2(15.0f, 10.0f), c + glm::vec2(2.5f, 2.0f)}),
                               2.2f);
    const Paint rose = VerticalGradient(14.0f, Hex(0xFF9AAB), 38.0f, Hex(Palette::Rose));
    ArtKit::DropShadow(r, Offset(Union(left, right), ArtKit::Outline));
    ArtKit::Sticker(r, Union(left, right), rose, Palette::RoseDeep);
    ArtKit::Sticker(r, RoundRect(c, {4.0f, 5.0f}, 2.2f), rose, Palette::RoseDeep);
    r.Fill(Capsule(c + glm::vec2(-12.0f, -6.0f), c + glm::vec2(-7.5f, -3.5f), 1.1f), White(0.75f));
    const Shape star = Offset(Star({36.0f, 12.5f}, 8.0f, 0.5f), 1.2f);
    ArtKit::Sticker(r, star, VerticalGradient(4.0f, Hex(0xFFE28F), 20.0f, Hex(Palette::Butter)),
                    Palette::ButterDeep);
}

// Two beamed notes in sky blue.
void DrawIconMusic(Raster& r) {
    const Shape heads =
        Union(Ellipse({15.0f, 35.0f}, {5.6f, 4.3f}, -22.0f), Ellipse({33.0f, 31.0f}, {5.6f, 4.3f}, -22.0f));
    const Shape stems =
        Union(Capsule({19.6f, 34.0f}, {19.6f, 13.0f}, 1.6f), Capsule({37.6f, 30.0f}, {37.6f, 9.0f}, 1.6f));
    const Shape beam = Polygon({{18.2f, 11.5f}, {39.0f, 7.0f}, {39.0f, 13.0f}, {18.2f, 17.5f}});
    const Shape notes = Union({heads, stems, beam});
    ArtKit::DropShadow(r, Offset(notes, ArtKit::Outline));
    ArtKit::Sticker(r, notes, VerticalGradient(6.0f, Hex(0xB0DDF2), 40.0f, Hex(Palette::Sky)),
                    Palette::SkyDeep);
    r.Fill(Ellipse({12.8f, 33.6f}, {1.8f, 1.1f}, -22.0f), White(0.85f));
    r.Fill(Ellipse({30.8f, 29.6f}, {1.8f, 1.1f}, -22.0f), White(0.85f));
}

// A cream speech balloon with a cocoa question mark: an item still to be found.
void DrawQuestionBalloon(Raster& r) {
    const Shape body = RoundRect({24.0f, 21.0f}, {17.0f, 14.0f}, 9.0f);
    const Shape tail = Offset(Polygon({{15.0f, 31.0f}, {24.0f, 33.0f}, {13.0f, 42.0f}}), 1.0f);
    const Shape balloon = SmoothUnion(body, tail, 2.0f);
    ArtKit::DropShadow(r, Offset(balloon, ArtKit::Outline));
    ArtKit::Sticker(r, balloon, VerticalGradient(7.0f, Hex(Palette::CreamLight), 36.0f, Hex(Palette::Cream)),
                    Palette::Sand);
    // The hook of the mark: the upper part of a ring and its right side, then the stem down to the middle.
    const glm::vec2 hc(24.0f, 15.5f);
    const Shape ring = Subtract(Circle(hc, 6.4f), Circle(hc, 3.3f));
    const Shape hook = Union(Intersect(ring, HalfPlane(hc.y + 1.0f, false)),
                             Intersect(ring, RoundRect(hc + glm::vec2(4.0f, 3.0f), {4.0f, 4.0f}, 0.0f)));
    const Shape stem = Capsule({26.0f, 20.5f}, {24.0f, 23.5f}, 1.55f);
    const Shape mark = Union({hook, stem, Circle({24.0f, 28.2f}, 1.9f)});
    r.Fill(mark, Hex(Palette::Cocoa));
}

}  // namespace quill::ui_gen
