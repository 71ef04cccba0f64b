// The gift button's picture.
#include "gift_art.h"

#include "art_kit.h"

namespace quill::ui_gen {

// Paints back to front: the raised round face, the box, the lid over the box's top edge, the
// ribbon across both, then the bow and its knot. Later fills cover the outlines beneath them, so
// the order of the calls matters.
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
    // The strip is 9 units in half-height against the box's 8, so the clip keeps it off the
    // outline.
    r.Fill(Intersect(RoundRect({24.0f, 30.0f}, {2.2f, 9.0f}, 0.5f), box), ribbon);
    r.Fill(Intersect(RoundRect({24.0f, 20.5f}, {2.2f, 4.0f}, 0.5f), lid), ribbon);
    const Shape bow =
        Union({Ellipse({19.5f, 14.5f}, {4.6f, 3.0f}, -25.0f), Ellipse({28.5f, 14.5f}, {4.6f, 3.0f}, 25.0f)});
    ArtKit::Sticker(r, bow, Palette::Butter, Palette::ButterDeep);
    ArtKit::Sticker(r, Circle({24.0f, 16.5f}, 2.2f), Palette::Butter, Palette::ButterDeep);
    r.Fill(Capsule({16.5f, 26.0f}, {16.5f, 33.0f}, 0.9f), Hex(0xFFFFFF, 0.55f));
}

}  // namespace quill::ui_gen
