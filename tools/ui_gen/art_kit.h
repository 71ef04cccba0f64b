// ArtKit: the house style's shared measures and the few painting moves every picture repeats.
#pragma once

#include "palette.h"
#include "raster.h"
#include "shape.h"

namespace quill::ui_gen {

struct ArtKit {
    static constexpr float Unit = 4.0f;        // pixels per design unit
    static constexpr float Outline = 2.0f;     // icon outline, units (8 px)
    static constexpr float ShadowDrop = 1.5f;  // drop shadow offset down, units (6 px)
    static constexpr float ShadowBlur = 2.0f;  // drop shadow sigma, units (8 px)
    static constexpr float LipDrop = 1.25f;    // darker lip under raised faces, units (5 px)

    static Rgba ShadowColour() { return Hex(Palette::Cocoa, Palette::ShadowAlpha); }

    static void DropShadow(Raster& r, const Shape& s) {
        r.Soft(Translate(s, {0.0f, ShadowDrop}), ShadowBlur, ShadowColour());
    }
    // A filled part with its outline outside it, in the tone-on-tone style of the icons.
    static void Sticker(Raster& r, const Shape& s, const Paint& fill, uint32_t outline) {
        r.Fill(Offset(s, Outline), Hex(outline));
        r.Fill(s, fill);
    }
    static void Sticker(Raster& r, const Shape& s, uint32_t fill, uint32_t outline) {
        Sticker(r, s, Solid(Hex(fill)), outline);
    }
    // A raised face: shadow, a lip in `lip` below it, the face in a top-lit gradient, and a soft highlight
    // along its upper inside edge.
    static void RaisedFace(Raster& r, const Shape& face, uint32_t top, uint32_t bottom, uint32_t lip) {
        const Box b = face.Bounds();
        DropShadow(r, Translate(face, {0.0f, LipDrop}));
        r.Fill(Translate(face, {0.0f, LipDrop}), Hex(lip));
        r.Fill(face, VerticalGradient(b.min.y, Hex(top), b.max.y, Hex(bottom)));
        const float mid = b.min.y + (b.max.y - b.min.y) * 0.45f;
        const Shape rim = Intersect(Edge(Offset(face, -1.1f), 0.7f), HalfPlane(mid, false));
        r.Fill(rim, VerticalGradient(b.min.y, Hex(0xFFFFFF, 0.85f), mid, Hex(0xFFFFFF, 0.0f)));
    }
};

}  // namespace quill::ui_gen
