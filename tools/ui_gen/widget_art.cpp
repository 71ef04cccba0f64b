// Widget art, in design units of ArtKit::Unit pixels.
#include "widget_art.h"

#include "art_kit.h"

namespace quill::ui_gen {
namespace {

// Round button pictures share one centre; the face's radius is 25 units.
constexpr float RoundButtonFace = 25.0f;
constexpr float RoundButtonBandInner = RoundButtonFace - 0.25f;
constexpr float RoundButtonBandOuter = 30.0f;

// The gauge's band starts just over the face's edge, so the ring, laid over the button in the same rect,
// hugs the face with no gap.
Shape RoundButtonBand() {
    return Subtract(Circle({32.0f, 32.0f}, RoundButtonBandOuter),
                    Circle({32.0f, 32.0f}, RoundButtonBandInner));
}

void PillButton(Raster& r, uint32_t light, uint32_t base, uint32_t deep) {
    const Shape face = RoundRect({48.0f, 14.0f}, {44.0f, 11.0f}, 11.0f);
    ArtKit::RaisedFace(r, face, light, base, deep);
    // A soft gloss across the top half.
    r.Fill(RoundRect({48.0f, 8.5f}, {38.0f, 3.2f}, 3.2f),
           VerticalGradient(5.0f, Hex(0xFFFFFF, 0.30f), 12.0f, Hex(0xFFFFFF, 0.04f)));
}

}  // namespace

void DrawRoundButton(Raster& r) {
    // The empty gauge around the face: a faint sunken band that the gauge ring covers as it fills, light
    // enough to read as empty over the lawn. Part of the face's picture, it costs no draw of its own.
    const Shape band = RoundButtonBand();
    r.Fill(band, Hex(Palette::CreamLight, 0.42f));
    r.Soft(Invert(Translate(band, {0.0f, 0.6f})), 0.5f, Hex(Palette::Cocoa, 0.10f), &band);
    const glm::vec2 c(32.0f, 32.0f);
    const Shape face = Circle(c, RoundButtonFace);
    ArtKit::RaisedFace(r, face, Palette::CreamLight, Palette::Cream, Palette::Sand);
    // A warm shade pooling along the lower inside edge.
    r.Soft(Invert(Translate(face, {0.0f, -2.0f})), 1.6f, Hex(Palette::CreamShade, 0.9f), &face);
}

void DrawRoundButtonRing(Raster& r) {
    r.Fill(RoundButtonBand(), Hex(0xFFFFFF));
}

// The halo of a selected button, drawn over a rect 1.5 times the button's with the same centre: soft white
// (tinted by the screen) from the ring's outer edge outwards.
void DrawRoundButtonGlow(Raster& r) {
    r.Soft(Circle({32.0f, 32.0f}, RoundButtonBandOuter / 1.5f + 2.0f), 2.2f, Hex(0xFFFFFF));
}

void DrawPanel(Raster& r) {
    const Shape body = RoundRect({24.0f, 24.0f}, {18.0f, 18.0f}, 12.0f);
    ArtKit::DropShadow(r, body);
    r.Fill(body, Hex(Palette::CreamShade));
    const Shape inner = Offset(body, -1.25f);
    r.Fill(inner, VerticalGradient(6.0f, Hex(Palette::CreamLight), 42.0f, Hex(Palette::Cream)));
    const Shape rim = Intersect(Edge(Offset(inner, -1.0f), 0.6f), HalfPlane(20.0f, false));
    r.Fill(rim, VerticalGradient(7.0f, Hex(0xFFFFFF, 0.9f), 20.0f, Hex(0xFFFFFF, 0.0f)));
}

void DrawPanelHeader(Raster& r) {
    const Shape face = RoundRect({64.0f, 14.0f}, {60.0f, 11.0f}, 11.0f);
    ArtKit::RaisedFace(r, face, Palette::CoralLight, Palette::Coral, Palette::CoralDeep);
    // A stitched-looking inner line.
    r.Fill(Edge(Offset(face, -2.6f), 0.45f), Hex(Palette::CreamLight, 0.55f));
}

void DrawButton(Raster& r) {
    PillButton(r, Palette::CoralLight, Palette::Coral, Palette::CoralDeep);
}

void DrawButtonGreen(Raster& r) {
    PillButton(r, Palette::LeafLight, Palette::Leaf, Palette::LeafDeep);
}

void DrawInputField(Raster& r) {
    const Shape field = RoundRect({64.0f, 15.5f}, {61.0f, 12.5f}, 10.0f);
    // A light line under the field makes it read as pressed into the panel.
    r.Fill(Translate(field, {0.0f, 0.8f}), Hex(0xFFFFFF, 0.8f));
    r.Fill(field, Hex(Palette::Sand));
    const Shape inner = Offset(field, -0.75f);
    r.Fill(inner, Hex(Palette::Field));
    r.Soft(Invert(Translate(inner, {0.0f, 1.2f})), 1.1f, Hex(Palette::Cocoa, 0.16f), &inner);
}

void DrawGaugeBar(Raster& r) {
    const Shape track = RoundRect({64.0f, 8.0f}, {62.0f, 6.0f}, 6.0f);
    r.Fill(Offset(track, 0.0f), Hex(Palette::CreamLight));
    const Shape inner = Offset(track, -1.0f);
    r.Fill(inner, Hex(Palette::Sand));
    r.Soft(Invert(Translate(inner, {0.0f, 1.0f})), 0.9f, Hex(Palette::Cocoa, 0.22f), &inner);
}

void DrawGaugeBarFill(Raster& r) {
    const Shape bar = RoundRect({64.0f, 8.0f}, {60.5f, 4.5f}, 4.5f);
    r.Fill(bar, Hex(Palette::LeafDeep));
    const Shape face = Intersect(bar, Translate(bar, {0.0f, -1.0f}));
    r.Fill(face, VerticalGradient(3.5f, Hex(Palette::LeafLight), 11.5f, Hex(Palette::Leaf)));
    r.Fill(RoundRect({64.0f, 6.0f}, {57.0f, 1.1f}, 1.1f), Hex(0xFFFFFF, 0.38f));
}

void DrawClickIcon(Raster& r) {
    const Shape chevron = Offset(Polygon({{4.6f, 5.2f}, {11.4f, 5.2f}, {8.0f, 10.2f}}), 1.3f);
    r.Soft(Translate(chevron, {0.0f, 0.8f}), 0.6f, ArtKit::ShadowColour());
    r.Fill(chevron, VerticalGradient(4.0f, Hex(Palette::CoralLight), 11.0f, Hex(Palette::Coral)));
}

}  // namespace quill::ui_gen
