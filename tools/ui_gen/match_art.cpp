// Three-match art on a 32-unit grid (128 px) for pieces and tiles; the frame is a 9-slice picture.
#include "match_art.h"

#include <cmath>
#include <vector>

#include "art_kit.h"
#include "icon_art.h"

namespace quill::ui_gen {
namespace {

constexpr float Pi = 3.14159265358979f;
const glm::vec2 Centre(16.0f, 16.0f);

struct PieceTones {
    uint32_t light, base, deep;
};

// Colours of the five pieces. Each shape differs too, so the board reads without colour.
constexpr PieceTones Blue{0xA8D8F5, 0x5FAEE3, 0x3C7FB8};
constexpr PieceTones Pink{0xFFC6E0, 0xF596C4, 0xCF6A9E};
constexpr PieceTones White{0xFFFFFF, 0xECE8F4, 0x9A93B3};
constexpr PieceTones Yellow{0xFFE797, Palette::Butter, Palette::ButterDeep};
constexpr PieceTones Red{0xFF9A92, 0xEE5F5C, 0xBE3B45};

Shape DropShape() {
    const Shape bulb = Circle({16.0f, 19.0f}, 8.6f);
    const Shape tip = Polygon({{16.0f, 4.2f}, {22.6f, 15.0f}, {9.4f, 15.0f}});
    return SmoothUnion(bulb, tip, 2.5f);
}

Shape FlowerShape() {
    std::vector<Shape> petals;
    for (int i = 0; i < 5; ++i) {
        const float a = (-90.0f + 72.0f * static_cast<float>(i)) * Pi / 180.0f;
        petals.push_back(
            Circle(Centre + glm::vec2(std::cos(a), std::sin(a)) * 6.6f + glm::vec2(0.0f, 0.6f), 5.4f));
    }
    return SmoothUnion(Union(petals), Circle(Centre + glm::vec2(0.0f, 0.6f), 5.0f), 1.0f);
}

Shape MoonShape() {
    return Subtract(Circle({15.0f, 16.5f}, 11.5f), Circle({21.5f, 12.5f}, 9.2f));
}

Shape StarShape() {
    return Offset(Star({16.0f, 17.0f}, 11.8f, 0.5f), 1.6f);
}

Shape HeartShapeFor() {
    return Offset(Heart({16.0f, 26.2f}, 16.5f), 1.5f);
}

// A piece: a soft shadow, the tone-on-tone outline, a top-lit face and a small shine; the matched face
// adds a white glow around it and a lighter face.
void DrawPiece(Raster& r, const Shape& shape, const PieceTones& tones, glm::vec2 shine, bool matched) {
    const Box b = shape.Bounds();
    if (matched) {
        r.Soft(Offset(shape, 2.0f), 1.7f, Hex(0xFFFFFF, 0.95f));
        r.Soft(Offset(shape, 1.0f), 1.0f, Hex(Palette::Butter, 0.9f));
    } else {
        r.Soft(Translate(shape, {0.0f, 1.2f}), 1.2f, Hex(Palette::Cocoa, 0.22f));
    }
    const Rgba top = matched ? Hex(0xFFFFFF) : Hex(tones.light);
    const Rgba bottom = matched ? Mix(Hex(tones.base), Hex(0xFFFFFF), 0.35f) : Hex(tones.base);
    r.Fill(Offset(shape, ArtKit::Outline * 0.75f), Hex(tones.deep));
    r.Fill(shape, VerticalGradient(b.min.y, top, b.max.y, bottom));
    const Shape inner = Offset(shape, -1.0f);
    r.Soft(Invert(Translate(inner, {0.0f, -1.2f})), 0.9f, Hex(tones.deep, 0.18f), &inner);
    r.Fill(Ellipse(shine, {1.3f, 2.2f}, 35.0f), Hex(0xFFFFFF, 0.85f));
    if (matched) {
        for (const auto& [c, s] : {std::pair{glm::vec2(26.5f, 6.0f), 2.6f}, {glm::vec2(5.5f, 25.5f), 2.0f}}) {
            const Shape twinkle = Offset(Polygon({c + glm::vec2(0, -s), c + glm::vec2(s * 0.3f, -s * 0.3f),
                                                  c + glm::vec2(s, 0), c + glm::vec2(s * 0.3f, s * 0.3f),
                                                  c + glm::vec2(0, s), c + glm::vec2(-s * 0.3f, s * 0.3f),
                                                  c + glm::vec2(-s, 0), c + glm::vec2(-s * 0.3f, -s * 0.3f)}),
                                         0.3f);
            r.Fill(Offset(twinkle, 0.6f), Hex(Palette::ButterDeep));
            r.Fill(twinkle, Hex(0xFFFFFF));
        }
    }
}

// `a` drawn `k` times its size about `pivot`, then moved by `to`.
Shape Scaled(const Shape& a, glm::vec2 pivot, float k, glm::vec2 to) {
    const Box b = a.Bounds();
    return Shape([a, pivot, k, to](glm::vec2 p) { return a(pivot + (p - to - pivot) / k) * k; },
                 {pivot + (b.min - pivot) * k + to, pivot + (b.max - pivot) * k + to});
}

void DrawFlower(Raster& r, bool matched) {
    DrawPiece(r, FlowerShape(), Pink, {11.0f, 9.0f}, matched);
    const Shape heart = Circle(Centre + glm::vec2(0.0f, 0.6f), 3.2f);
    r.Fill(Offset(heart, 0.8f), Hex(Palette::ButterDeep));
    r.Fill(heart, VerticalGradient(13.0f, Hex(0xFFEFA8), 20.0f, Hex(Palette::Butter)));
}

}  // namespace

void DrawPieceBlue(Raster& r) {
    DrawPiece(r, DropShape(), Blue, {12.8f, 17.0f}, false);
}
void DrawPieceBlueMatched(Raster& r) {
    DrawPiece(r, DropShape(), Blue, {12.8f, 17.0f}, true);
}
void DrawPiecePink(Raster& r) {
    DrawFlower(r, false);
}
void DrawPiecePinkMatched(Raster& r) {
    DrawFlower(r, true);
}
void DrawPieceWhite(Raster& r) {
    DrawPiece(r, MoonShape(), White, {8.5f, 14.0f}, false);
}
void DrawPieceWhiteMatched(Raster& r) {
    DrawPiece(r, MoonShape(), White, {8.5f, 14.0f}, true);
}
void DrawPieceYellow(Raster& r) {
    DrawPiece(r, StarShape(), Yellow, {12.8f, 13.0f}, false);
}
void DrawPieceYellowMatched(Raster& r) {
    DrawPiece(r, StarShape(), Yellow, {12.8f, 13.0f}, true);
}
void DrawPieceRed(Raster& r) {
    DrawPiece(r, HeartShapeFor(), Red, {10.5f, 11.5f}, false);
}
void DrawPieceRedMatched(Raster& r) {
    DrawPiece(r, HeartShapeFor(), Red, {10.5f, 11.5f}, true);
}

// White so the board's tint gives its colour; a lighter top and a soft lower rim give it depth.
void DrawMatchTile(Raster& r) {
    const Shape tile = RoundRect(Centre, {14.6f, 14.6f}, 5.0f);
    r.Fill(tile, VerticalGradient(2.0f, Hex(0xFFFFFF), 30.0f, Hex(0xE9ECEC)));
    const Shape inner = Offset(tile, -0.6f);
    r.Soft(Invert(Translate(inner, {0.0f, -1.4f})), 1.0f, Hex(0x9FB5B1, 0.45f), &inner);
    r.Fill(Intersect(Edge(Offset(tile, -1.4f), 0.6f), HalfPlane(12.0f, false)), Hex(0xFFFFFF, 0.8f));
}

// 192 px, 9-slice border of 64 px: a wooden rim with a lip, around a sunken cream bed for the tiles.
void DrawMatchBoardFrame(Raster& r) {
    const Shape outer = RoundRect({24.0f, 23.5f}, {21.0f, 20.5f}, 11.0f);
    ArtKit::RaisedFace(r, outer, 0xDDA577, Palette::Wood, Palette::WoodDeep);
    const Shape bed = RoundRect({24.0f, 23.5f}, {16.0f, 15.5f}, 7.0f);
    r.Fill(Offset(bed, 0.8f), Hex(Palette::WoodDeep));
    r.Fill(bed, Hex(Palette::CreamShade));
    r.Soft(Invert(Translate(bed, {0.0f, 1.4f})), 1.2f, Hex(Palette::Cocoa, 0.3f), &bed);
}

// 512 x 192: a coral ribbon with folded ends for the finish word.
void DrawFinishRibbon(Raster& r) {
    for (const float side : {-1.0f, 1.0f}) {
        const float x = 64.0f + side * 50.0f;
        const Shape tail = Polygon({{x - 11.0f, 20.0f},
                                    {x + 11.0f, 20.0f},
                                    {x + 11.0f, 40.0f},
                                    {x + side * 4.0f, 33.0f},
                                    {x - 11.0f, 40.0f}});
        ArtKit::DropShadow(r, tail);
        r.Fill(tail, Hex(Palette::CoralDeep));
    }
    const Shape band = RoundRect({64.0f, 23.0f}, {48.0f, 14.0f}, 5.0f);
    ArtKit::RaisedFace(r, band, Palette::CoralLight, Palette::Coral, Palette::CoralDeep);
    r.Fill(Edge(RoundRect({64.0f, 23.0f}, {45.0f, 11.0f}, 3.5f), 0.5f), Hex(Palette::CreamLight, 0.7f));
}

// 256 x 256: the closed present that covers the reward until it is won.
void DrawRewardBox(Raster& r) {
    DrawBadge(r);
    const Shape box = RoundRect({32.0f, 37.5f}, {13.0f, 10.5f}, 2.5f);
    ArtKit::Sticker(r, box, VerticalGradient(27.0f, Hex(Palette::CoralLight), 48.0f, Hex(Palette::Coral)),
                    Palette::CoralDeep);
    const Shape lid = RoundRect({32.0f, 25.5f}, {15.0f, 3.6f}, 2.0f);
    ArtKit::Sticker(r, lid, VerticalGradient(22.0f, Hex(Palette::CoralLight), 29.0f, Hex(Palette::Coral)),
                    Palette::CoralDeep);
    r.Fill(Intersect(RoundRect({32.0f, 37.0f}, {2.6f, 12.0f}, 0.0f), Union(box, lid)), Hex(Palette::Butter));
    for (const float side : {-1.0f, 1.0f}) {
        const Shape loop = Ellipse({32.0f + side * 5.0f, 18.5f}, {5.0f, 3.2f}, side * -25.0f);
        ArtKit::Sticker(r, Subtract(loop, Ellipse({32.0f + side * 5.0f, 18.8f}, {2.2f, 1.2f}, side * -25.0f)),
                        Palette::Butter, Palette::ButterDeep);
    }
    r.Fill(Circle({32.0f, 20.5f}, 2.3f), Hex(Palette::ButterDeep));
}

// 128 px (it shows at about 112): the three-match button: a star over a heart and a drop, three pieces
// about to line up.
void DrawIconThreeMatch(Raster& r) {
    struct Part {
        Shape shape;
        PieceTones tones;
        glm::vec2 at, shine;
    };
    const float k = 0.44f;
    const Part parts[] = {{StarShape(), Yellow, {16.0f, 9.0f}, {12.8f, 13.0f}},
                          {HeartShapeFor(), Red, {9.0f, 21.3f}, {10.5f, 11.5f}},
                          {DropShape(), Blue, {23.0f, 21.3f}, {12.8f, 17.0f}}};
    for (const Part& part : parts) {
        const glm::vec2 to = part.at - Centre;
        const Shape shape = Scaled(part.shape, Centre, k, to);
        const Box b = shape.Bounds();
        r.Soft(Translate(shape, {0.0f, 0.7f}), 0.7f, Hex(Palette::Cocoa, 0.22f));
        r.Fill(Offset(shape, ArtKit::Outline * 0.5f), Hex(part.tones.deep));
        r.Fill(shape, VerticalGradient(b.min.y, Hex(part.tones.light), b.max.y, Hex(part.tones.base)));
        const glm::vec2 shine = Centre + (part.shine - Centre) * k + to;
        r.Fill(Ellipse(shine, glm::vec2(1.3f, 2.2f) * k, 35.0f), Hex(0xFFFFFF, 0.85f));
    }
}

// 256 x 256: two hearts on the badge, the reward of the second grade.
void DrawHeartsGift(Raster& r) {
    DrawBadge(r);
    DrawHeart(r, {24.5f, 42.0f}, 15.5f);
    DrawHeart(r, {39.5f, 46.0f}, 17.5f);
}

}  // namespace quill::ui_gen
