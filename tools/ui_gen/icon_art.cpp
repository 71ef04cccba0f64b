// Icon art on a 48-unit grid (192 px), symbols on 32 units, badges on 64; outlines ArtKit::Outline wide.
#include "icon_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "art_kit.h"

namespace quill::ui_gen {
namespace {

constexpr float Pi = 3.14159265358979f;

Rgba White(float alpha) {
    return Hex(0xFFFFFF, alpha);
}

// A leaf-shaped ellipse growing from `base` towards `angle` degrees (0 = right, 90 = down).
Shape Leaf(glm::vec2 base, float angle, float length, float width) {
    const float a = angle * Pi / 180.0f;
    const glm::vec2 centre = base + glm::vec2(std::cos(a), std::sin(a)) * (length * 0.5f);
    return Ellipse(centre, {length * 0.5f, width * 0.5f}, angle);
}

Shape HeartShape(glm::vec2 tip, float size, float round) {
    return Offset(Heart(tip - glm::vec2(0.0f, round * 0.6f), size), round);
}

// The heart's face in its top-lit rose with the darker rose outline around it; returns the face.
Shape HeartSticker(Raster& r, glm::vec2 tip, float size) {
    const Shape heart = HeartShape(tip, size, size * 0.1f);
    ArtKit::Sticker(r, heart, VerticalGradient(tip.y - size * 1.1f, Hex(0xFF9AAB), tip.y, Hex(Palette::Rose)),
                    Palette::RoseDeep);
    return heart;
}

// A puzzle piece centred on its square body: knobs on the top and right, sockets on the left and bottom.
Shape Piece(glm::vec2 c, float s, float angle) {
    const float h = 9.5f * s, r = 3.8f * s, reach = 2.5f * s;
    Shape body = RoundRect(c, {h, h}, 3.0f * s);
    for (const glm::vec2 out : {glm::vec2(0.0f, -1.0f), glm::vec2(1.0f, 0.0f)}) {
        const Shape knob =
            Union(Circle(c + out * (h + reach), r), Capsule(c + out * h, c + out * (h + reach), 2.7f * s));
        body = SmoothUnion(body, knob, 2.0f * s);
    }
    body = Subtract(body, Circle(c + glm::vec2(-h + reach, 0.0f), r));
    body = Subtract(body, Circle(c + glm::vec2(0.0f, h - reach), r));
    return Rotate(body, c, angle);
}

// `at` is where the piece's whole outline is centred.
void DrawPiece(Raster& r, glm::vec2 at, float s, float angle, uint32_t light, uint32_t base, uint32_t deep) {
    const float knob = (2.5f + 3.8f) * s * 0.5f;
    const glm::vec2 c = at + glm::vec2(-knob, knob);
    const Shape piece = Piece(c, s, angle);
    const Box b = piece.Bounds();
    // The outline goes inside the silhouette so the sockets stay open, a little lighter than on icons.
    r.Fill(piece, Hex(deep));
    r.Fill(Offset(piece, -(1.0f + 0.6f * s)), VerticalGradient(b.min.y, Hex(light), b.max.y, Hex(base)));
    const Shape shine =
        Rotate(Capsule(c + glm::vec2(-5.6f, -5.4f) * s, c + glm::vec2(-1.6f, -5.4f) * s, 1.1f * s), c, angle);
    r.Fill(shine, White(0.75f));
}

// Carrot leaves for the upright carrot, drawn before its body.
std::vector<Shape> CarrotLeaves() {
    const glm::vec2 base(24.0f, 13.5f);
    return {Leaf(base, -90.0f, 12.5f, 6.4f), Leaf(base + glm::vec2(-1.0f, 0.5f), -132.0f, 11.0f, 6.0f),
            Leaf(base + glm::vec2(1.0f, 0.5f), -48.0f, 11.0f, 6.0f)};
}

}  // namespace

// Heart with its outline and a shine on the left lobe.
void DrawHeart(Raster& r, glm::vec2 tip, float size) {
    HeartSticker(r, tip, size);
    const glm::vec2 lobe = tip + glm::vec2(-0.3f, -0.8f) * size;
    r.Fill(Ellipse(lobe, glm::vec2(0.09f, 0.14f) * size, 40.0f), White(0.85f));
}

// The round cream badge every gift sits on.
void DrawBadge(Raster& r) {
    const glm::vec2 c(32.0f, 31.0f);
    const Shape rim = Circle(c, 27.0f);
    ArtKit::RaisedFace(r, rim, Palette::Peach, Palette::PeachDeep, Palette::PeachDeep);
    const Shape face = Circle(c, 23.5f);
    r.Fill(face, VerticalGradient(8.0f, Hex(Palette::CreamLight), 54.0f, Hex(Palette::Cream)));
    r.Soft(Invert(Translate(face, {0.0f, 1.6f})), 1.2f, Hex(Palette::Cocoa, 0.14f), &face);
}

void DrawIconCarrot(Raster& r) {
    const glm::vec2 pivot(24.0f, 24.0f);
    const float tilt = 38.0f;
    auto turn = [&](const Shape& s) { return Rotate(Translate(s, {0.0f, 1.0f}), pivot, tilt); };
    for (const Shape& leaf : CarrotLeaves()) {
        ArtKit::Sticker(r, turn(leaf),
                        VerticalGradient(2.0f, Hex(Palette::LeafLight), 16.0f, Hex(Palette::Leaf)),
                        Palette::LeafDeep);
    }
    const Shape body = turn(Tapered({24.0f, 19.0f}, {24.0f, 41.0f}, 9.0f, 2.4f));
    ArtKit::Sticker(r, body, Palette::Carrot, Palette::CarrotDeep);
    const Rgba groove = Hex(Palette::CarrotDeep);
    r.Fill(Intersect(turn(Capsule({13.0f, 23.0f}, {19.0f, 23.5f}, 0.9f)), body), groove);
    r.Fill(Intersect(turn(Capsule({35.0f, 28.5f}, {28.5f, 29.0f}, 0.9f)), body), groove);
    r.Fill(Intersect(turn(Capsule({16.0f, 34.0f}, {21.5f, 34.5f}, 0.8f)), body), groove);
    r.Fill(turn(Capsule({20.0f, 15.5f}, {20.0f, 19.5f}, 1.3f)), White(0.7f));
}

void DrawIconBroom(Raster& r) {
    const glm::vec2 pivot(24.0f, 24.0f);
    auto turn = [&](const Shape& s) { return Rotate(Translate(s, {0.0f, 0.5f}), pivot, 32.0f); };
    ArtKit::Sticker(r, turn(Capsule({24.0f, 4.0f}, {24.0f, 24.0f}, 2.1f)), Palette::Wood, Palette::WoodDeep);
    const Shape head =
        turn(Offset(Polygon({{20.8f, 26.0f}, {27.2f, 26.0f}, {32.0f, 39.5f}, {16.0f, 39.5f}}), 1.6f));
    ArtKit::Sticker(r, head, VerticalGradient(26.0f, Hex(Palette::Butter), 42.0f, Hex(0xF8C25A)),
                    Palette::ButterDeep);
    const Rgba straw = Hex(Palette::ButterDeep);
    r.Fill(Intersect(turn(Capsule({21.4f, 30.0f}, {19.4f, 43.0f}, 0.6f)), head), straw);
    r.Fill(Intersect(turn(Capsule({24.0f, 30.0f}, {24.0f, 43.0f}, 0.6f)), head), straw);
    r.Fill(Intersect(turn(Capsule({26.6f, 30.0f}, {28.6f, 43.0f}, 0.6f)), head), straw);
    ArtKit::Sticker(r, turn(RoundRect({24.0f, 25.0f}, {5.6f, 2.0f}, 2.0f)), Palette::Coral,
                    Palette::CoralDeep);
    // Two little twinkles where it has swept.
    for (const auto& [c, s] : {std::pair{glm::vec2(38.5f, 36.0f), 2.6f}, {glm::vec2(42.5f, 29.0f), 1.7f}}) {
        const Shape twinkle = Offset(Polygon({c + glm::vec2(0, -s), c + glm::vec2(s * 0.28f, -s * 0.28f),
                                              c + glm::vec2(s, 0), c + glm::vec2(s * 0.28f, s * 0.28f),
                                              c + glm::vec2(0, s), c + glm::vec2(-s * 0.28f, s * 0.28f),
                                              c + glm::vec2(-s, 0), c + glm::vec2(-s * 0.28f, -s * 0.28f)}),
                                     0.45f);
        ArtKit::Sticker(r, twinkle, Palette::Sky, Palette::SkyDeep);
    }
}

void DrawIconHandHeart(Raster& r) {
    const glm::vec2 pivot(22.0f, 30.0f);
    auto turn = [&](const Shape& s) { return Rotate(s, pivot, -14.0f); };
    const float fr = 2.55f;
    const float xs[4] = {13.6f, 18.9f, 24.2f, 29.5f};
    const float tips[4] = {15.5f, 11.0f, 11.5f, 15.0f};
    Shape hand = RoundRect({21.5f, 32.5f}, {9.6f, 8.5f}, 6.0f);
    for (int i = 0; i < 4; ++i) hand = Union(hand, Capsule({xs[i], 28.0f}, {xs[i], tips[i]}, fr));
    hand = SmoothUnion(hand, Capsule({12.8f, 35.0f}, {7.6f, 27.0f}, 2.8f), 2.5f);
    hand = turn(hand);
    ArtKit::Sticker(r, hand, VerticalGradient(10.0f, Hex(0xFFE6D4), 42.0f, Hex(Palette::Skin)),
                    Palette::SkinDeep);
    const Rgba crease = Hex(Palette::SkinDeep);
    for (int i = 0; i < 3; ++i) {
        const float x = (xs[i] + xs[i + 1]) * 0.5f;
        const float top = std::max(tips[i], tips[i + 1]) + 1.2f;
        r.Fill(Intersect(turn(Capsule({x, top}, {x, 25.5f}, 0.5f)), hand), crease);
    }
    DrawHeart(r, {38.5f, 19.5f}, 9.5f);
}

void DrawIconFinger(Raster& r) {
    const glm::vec2 pivot(24.0f, 28.0f);
    auto turn = [&](const Shape& s) { return Rotate(s, pivot, -10.0f); };
    const Paint skin = VerticalGradient(6.0f, Hex(0xFFE6D4), 44.0f, Hex(Palette::Skin));
    // Back of the fist, the pointing finger, then the three folded fingers and the thumb over them.
    Shape fist = RoundRect({25.5f, 33.5f}, {8.0f, 9.0f}, 6.0f);
    fist = Union(fist, Capsule({20.5f, 30.0f}, {20.5f, 6.5f}, 3.1f));
    fist = turn(fist);
    ArtKit::Sticker(r, fist, skin, Palette::SkinDeep);
    const float rows[3] = {26.2f, 31.2f, 36.2f};
    for (const float y : rows) {
        ArtKit::Sticker(r, turn(Capsule({25.0f, y}, {31.5f, y}, 2.5f)), skin, Palette::SkinDeep);
    }
    ArtKit::Sticker(r, turn(Capsule({17.5f, 39.5f}, {25.5f, 35.0f}, 2.7f)), skin, Palette::SkinDeep);
    // Nail on the pointing finger.
    r.Fill(turn(RoundRect({20.5f, 8.6f}, {1.6f, 1.9f}, 1.4f)), Hex(0xFFF3EA));
}

void DrawIconBack(Raster& r) {
    const glm::vec2 c(24.0f, 23.0f);
    const Shape face = Circle(c, 20.0f);
    ArtKit::RaisedFace(r, face, Palette::CoralLight, Palette::Coral, Palette::CoralDeep);
    const float w = 2.7f;
    const Shape arrow =
        Union({Capsule({15.0f, 23.0f}, {32.5f, 23.0f}, w), Capsule({15.0f, 23.0f}, {22.5f, 15.5f}, w),
               Capsule({15.0f, 23.0f}, {22.5f, 30.5f}, w)});
    r.Fill(Translate(arrow, {0.0f, 1.0f}), Hex(Palette::CoralDeep, 0.55f));
    r.Fill(arrow, Hex(Palette::CreamLight));
}

void DrawHeartIcon(Raster& r) {
    DrawHeart(r, {16.0f, 26.5f}, 17.0f);
}

void DrawStarIcon(Raster& r) {
    const glm::vec2 c(16.0f, 17.2f);
    const Shape star = Offset(Star(c, 11.5f, 0.5f), 1.6f);
    ArtKit::Sticker(r, star, VerticalGradient(4.0f, Hex(0xFFE28F), 28.0f, Hex(Palette::Butter)),
                    Palette::ButterDeep);
    r.Fill(Ellipse({12.6f, 12.6f}, {1.3f, 2.1f}, 35.0f), White(0.85f));
}

void DrawNoteIcon(Raster& r) {
    const Shape head = Ellipse({12.0f, 24.0f}, {5.4f, 4.1f}, -22.0f);
    const Shape stem = Capsule({16.3f, 23.0f}, {16.3f, 5.5f}, 1.45f);
    const Shape flagArc = Subtract(Circle({15.5f, 14.0f}, 9.0f), Circle({11.0f, 18.5f}, 9.2f));
    const Shape flag = Intersect(flagArc, RoundRect({22.5f, 11.0f}, {6.3f, 6.5f}, 0.0f));
    const Shape note = SmoothUnion(Union(head, stem), Offset(flag, 0.5f), 1.5f);
    ArtKit::Sticker(r, note, VerticalGradient(4.0f, Hex(0xB0DDF2), 28.0f, Hex(Palette::Sky)),
                    Palette::SkyDeep);
    r.Fill(Ellipse({10.0f, 22.6f}, {1.7f, 1.0f}, -22.0f), White(0.85f));
}

// Drawn in the world over grass: a semi-transparent halo would mix with the green into a muddy tone, so the
// sticker is opaque throughout, a white core for dark green and a deep butter outline for light green.
void DrawSparkle(Raster& r) {
    const glm::vec2 c(16.0f, 16.0f);
    std::vector<glm::vec2> curve;
    for (int i = 0; i < 96; ++i) {
        const float t = 2.0f * Pi * static_cast<float>(i) / 96.0f;
        const float cx = std::cos(t), sy = std::sin(t);
        // A superellipse with pinched sides: four long points.
        curve.push_back(c + 12.0f * glm::vec2(std::copysign(std::pow(std::abs(cx), 2.6f), cx),
                                              std::copysign(std::pow(std::abs(sy), 2.6f), sy)));
    }
    const Shape twinkle = Polygon(std::move(curve));
    r.Fill(Offset(twinkle, 1.6f), Hex(Palette::ButterDeep));
    r.Fill(twinkle, [c](glm::vec2 p) {
        // A flat white middle, so the light core survives the tints the effect multiplies it by.
        const float t = std::clamp((glm::length(p - c) - 2.5f) / 6.0f, 0.0f, 1.0f);
        return Mix(Hex(0xFFFFFF), Hex(Palette::Butter), t);
    });
}

// The heart that rises from the rabbit: the house heart, with a soft highlight for a rounder, glossier look
// in the world, and a margin all round so the outline never touches the picture's edge.
void DrawEffectHeart(Raster& r) {
    const float size = 18.0f;
    const glm::vec2 tip(16.0f, 27.0f);
    const Shape heart = HeartSticker(r, tip, size);
    const glm::vec2 lobe = tip + glm::vec2(-0.29f, -0.78f) * size;
    r.Soft(Ellipse(lobe, glm::vec2(0.13f, 0.19f) * size, 40.0f), 1.1f, White(0.8f), &heart);
    r.Fill(Ellipse(lobe + glm::vec2(-0.2f, -0.5f), glm::vec2(0.05f, 0.075f) * size, 40.0f), White(0.9f));
}

void DrawPieceGift(Raster& r) {
    DrawBadge(r);
    DrawPiece(r, {32.0f, 31.0f}, 1.15f, -8.0f, Palette::LeafLight, Palette::Leaf, Palette::LeafDeep);
}

void DrawHeartGift(Raster& r) {
    DrawBadge(r);
    DrawHeart(r, {32.0f, 45.0f}, 23.0f);
}

void DrawThreePiecesGift(Raster& r) {
    DrawBadge(r);
    DrawPiece(r, {32.0f, 21.0f}, 0.7f, 6.0f, Palette::LeafLight, Palette::Leaf, Palette::LeafDeep);
    DrawPiece(r, {22.0f, 38.5f}, 0.7f, -10.0f, 0xFFB09A, Palette::Coral, Palette::CoralDeep);
    DrawPiece(r, {42.0f, 39.0f}, 0.7f, 12.0f, 0xB0DDF2, Palette::Sky, Palette::SkyDeep);
}

// The puzzle button, on the 32-unit grid (it shows at about 112 px, so 128 px keep every detail for less
// memory): a leaf piece locking into a coral one, the jigsaw the button opens.
void DrawIconPuzzle(Raster& r) {
    DrawPiece(r, {12.3f, 19.7f}, 0.7f, -6.0f, 0xFFB09A, Palette::Coral, Palette::CoralDeep);
    DrawPiece(r, {19.7f, 12.7f}, 0.7f, 8.0f, Palette::LeafLight, Palette::Leaf, Palette::LeafDeep);
}

// The piece point that flies into the puzzle button: the coral piece alone, filling the symbol grid (coral,
// so it stands out against the lawn it crosses).
void DrawPiecePoint(Raster& r) {
    DrawPiece(r, {16.0f, 16.0f}, 1.0f, -8.0f, 0xFFB09A, Palette::Coral, Palette::CoralDeep);
}

// Waiting: a cream clock face with a sky rim and cocoa hands at ten past ten.
void DrawClockIcon(Raster& r) {
    const glm::vec2 c(16.0f, 16.5f);
    const Shape rim = Circle(c, 12.0f);
    ArtKit::Sticker(r, rim, VerticalGradient(4.0f, Hex(0xB0DDF2), 28.0f, Hex(Palette::Sky)),
                    Palette::SkyDeep);
    const Shape face = Circle(c, 9.0f);
    r.Fill(face, VerticalGradient(7.0f, Hex(Palette::CreamLight), 26.0f, Hex(Palette::Cream)));
    const Rgba hand = Hex(Palette::Cocoa);
    r.Fill(Capsule(c, c + glm::vec2(0.0f, -6.5f), 1.1f), hand);
    r.Fill(Capsule(c, c + glm::vec2(4.6f, 2.2f), 1.1f), hand);
    r.Fill(Circle(c, 1.6f), Hex(Palette::CoralDeep));
    r.Fill(Ellipse({11.0f, 8.5f}, {1.3f, 2.1f}, 50.0f), White(0.85f));
}

// An advert: a small butter screen with a coral play mark, what the button's next play costs.
void DrawAdIcon(Raster& r) {
    const Shape screen = RoundRect({16.0f, 16.5f}, {11.5f, 9.0f}, 3.5f);
    ArtKit::Sticker(r, screen, VerticalGradient(6.0f, Hex(0xFFE797), 26.0f, Hex(Palette::Butter)),
                    Palette::ButterDeep);
    const Shape play = Offset(Polygon({{13.0f, 11.2f}, {21.2f, 16.5f}, {13.0f, 21.8f}}), 1.0f);
    r.Fill(Translate(play, {0.0f, 0.8f}), Hex(Palette::ButterDeep, 0.6f));
    r.Fill(play, Hex(Palette::Coral));
    r.Fill(Ellipse({8.6f, 10.6f}, {1.2f, 2.0f}, 40.0f), White(0.85f));
}

}  // namespace quill::ui_gen
