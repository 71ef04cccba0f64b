// Item icons on a 48-unit grid (192 px), each on the cream badge of the gift pictures.
#include "item_icon_art.h"

#include <cmath>
#include <string>

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "art_kit.h"

namespace quill::ui_gen {
namespace {

// Builds the list of item pictures, one spec for each key. ItemIconSpecs stores a draw function
// with its colours in each spec and paints nothing itself; the painting happens when that function
// is called with a raster. The painters start with Badge, which fills the middle of the canvas and
// so has to come before the item. They then layer stickers and highlights from back to front,
// sharing only constant colours, so the pictures don't depend on each other.
constexpr float Pi = 3.14159265358979f;

Rgba White(float alpha) {
    return Hex(0xFFFFFF, alpha);
}

// The cream round badge, scaled to the 48-unit grid.
void Badge(Raster& r) {
    // The radii 21 and 18 leave a peach rim 3 units wide. The raised face ends at y 44.5 and its
    // lip at 45.75, which leaves little more than 2 units of the grid for the shadow.
    const glm::vec2 c(24.0f, 23.5f);
    ArtKit::RaisedFace(r, Circle(c, 21.0f), Palette::Peach, Palette::PeachDeep, Palette::PeachDeep);
    const Shape face = Circle(c, 18.0f);
    r.Fill(face, VerticalGradient(6.0f, Hex(Palette::CreamLight), 42.0f, Hex(Palette::Cream)));
}

enum class Pattern { Plain, Dots, Camouflage, Rainbow, Gold };

// Both rainbow paints clamp their index to 0..5, so a change to the number of colours here needs
// the same change in PatternPaint and Ring.
const uint32_t RainbowColours[] = {0xF5737A, 0xFFB15C, 0xFFE06B, 0x8CCF6E, 0x6FB8E8, 0xA98BE0};

// A paint for `pattern` over `base`, light at the top.
Paint PatternPaint(Pattern pattern, uint32_t base, uint32_t accent) {
    // Dots and Camouflage read both colours, Plain reads only `base`, and Rainbow and Gold read
    // neither, so callers pass 0 for a colour that goes unused.
    switch (pattern) {
        case Pattern::Dots:
            return [=](glm::vec2 p) {
                // The plane is cut into cells of 3.6 units and `f` is the offset from the cell's
                // centre, -0.5 to 0.5 on each axis. A dot's radius is 0.28 * 3.6, about 1 unit. At
                // (24, 24) the cell is 6.67, `f` is 0.17 on both axes and its length 0.24, so the
                // point takes the accent.
                const glm::vec2 cell = p / 3.6f;
                const glm::vec2 f = cell - glm::floor(cell) - glm::vec2(0.5f);
                return glm::length(f) < 0.28f ? Hex(accent) : Hex(base);
            };
        case Pattern::Camouflage:
            return [=](glm::vec2 p) {
                // The sum of two waves lies between -2 and 2 and is cut into three tones: a fixed
                // dark green above 0.6, `base` down to -0.3, and `accent` below. At (24, 24) it is
                // about 0.74, so dark green. There is no random part, so the patches stay the same
                // on each run.
                const float n = std::sin(p.x * 0.9f) * std::cos(p.y * 0.8f) + std::sin((p.x + p.y) * 0.45f);
                return n > 0.6f ? Hex(0x4E5E38) : n > -0.3f ? Hex(base) : Hex(accent);
            };
        case Pattern::Rainbow:
            return [](glm::vec2 p) {
                // Six bands of 3.6 units start at y 13, and y 24 gives 3.05, so band 3. The wings
                // span about 14.2 to 33.8, which shows all six; the clamp keeps points outside the
                // bands within the array.
                const int band = std::clamp(static_cast<int>((p.y - 13.0f) / 3.6f), 0, 5);
                return Hex(RainbowColours[band]);
            };
        case Pattern::Gold:
            return [](glm::vec2 p) {
                // The tone depends on x - y, so the sheen runs in diagonal streaks. Squaring `t`
                // narrows the light part: halfway, 0.5 becomes 0.25.
                const float t = 0.5f + 0.5f * std::sin((p.x - p.y) * 0.35f);
                return Mix(Hex(0xF5C542), Hex(0xFFF0A8), t * t);
            };
        case Pattern::Plain:
            break;
    }
    // Plain leaves the switch to reach this gradient, which goes from `base` lightened by 30
    // percent at y 12 to `base` itself at y 36.
    return VerticalGradient(12.0f, Mix(Hex(base), Hex(0xFFFFFF), 0.3f), 36.0f, Hex(base));
}

void BowTie(Raster& r, Pattern pattern, uint32_t base, uint32_t accent, uint32_t outline) {
    Badge(r);
    const glm::vec2 c(24.0f, 24.0f);
    const Shape left = Offset(Polygon({c + glm::vec2(-2.0f, -1.5f), c + glm::vec2(-12.5f, -8.0f),
                                       c + glm::vec2(-12.5f, 8.0f), c + glm::vec2(-2.0f, 1.5f)}),
                              1.8f);
    const Shape right = Offset(Polygon({c + glm::vec2(2.0f, -1.5f), c + glm::vec2(12.5f, -8.0f),
                                        c + glm::vec2(12.5f, 8.0f), c + glm::vec2(2.0f, 1.5f)}),
                               1.8f);
    // Joined first, so that both wings go down as one sticker; the knot comes after and covers
    // their inner ends.
    const Shape wings = Union(left, right);
    ArtKit::Sticker(r, wings, PatternPaint(pattern, base, accent), outline);
    // The paint is chosen by position, not by shape, so the pattern runs on from the wings into
    // the knot.
    ArtKit::Sticker(r, RoundRect(c, {3.2f, 4.2f}, 1.8f), PatternPaint(pattern, base, accent), outline);
    r.Fill(Capsule(c + glm::vec2(-9.5f, -5.0f), c + glm::vec2(-6.0f, -3.0f), 0.9f), White(0.7f));
}

// With `rainbow` set, `gem` and `gemDeep` are ignored, so that call passes 0 for both.
void Ring(Raster& r, uint32_t gem, uint32_t gemDeep, bool rainbow) {
    Badge(r);
    const glm::vec2 c(24.0f, 27.0f);
    // The sticker's outline grows into the hole as well: the opening shrinks from radius 7.5 to
    // 5.5 while the outside grows from 10.5 to 12.5.
    const Shape band = Subtract(Circle(c, 10.5f), Circle(c, 7.5f));
    ArtKit::Sticker(r, band, VerticalGradient(16.0f, Hex(0xFFF0A8), 38.0f, Hex(0xE4B83A)), 0xB8862A);
    // The stone is centred at y 15 and its point reaches 4.5 + 0.8 lower, to 20.3. That hides the
    // top of the band, which spans 16.5 to 19.5, so the stone must be painted after it.
    const glm::vec2 g = c + glm::vec2(0.0f, -12.0f);
    const Shape stone =
        Offset(Polygon({g + glm::vec2(-5.0f, -1.5f), g + glm::vec2(-2.5f, -4.5f), g + glm::vec2(2.5f, -4.5f),
                        g + glm::vec2(5.0f, -1.5f), g + glm::vec2(0, 4.5f)}),
               0.8f);
    if (rainbow) {
        ArtKit::Sticker(
            r, stone,
            [g](glm::vec2 p) {
                // Stripes 2 units wide start 6 units left of the stone's centre, so the centre
                // itself gives 6 / 2 = 3. The stone reaches 5.8 units to each side, which just
                // touches stripes 0 and 5.
                const int i = std::clamp(static_cast<int>((p.x - g.x + 6.0f) / 2.0f), 0, 5);
                return Hex(RainbowColours[i]);
            },
            0x7E6BB0);
    } else {
        ArtKit::Sticker(
            r, stone, VerticalGradient(g.y - 5.0f, Mix(Hex(gem), Hex(0xFFFFFF), 0.45f), g.y + 5.0f, Hex(gem)),
            gemDeep);
    }
    r.Fill(Circle(g + glm::vec2(-1.6f, -2.0f), 0.9f), White(0.9f));
}

void Butterfly(Raster& r, uint32_t wing, uint32_t wingDeep, uint32_t spot) {
    Badge(r);
    const glm::vec2 c(24.0f, 24.0f);
    // `side` mirrors both the sideways offsets and the tilt angles, so one set of numbers makes
    // both pairs of wings.
    for (float side : {-1.0f, 1.0f}) {
        const Shape upper = Ellipse(c + glm::vec2(side * 6.5f, -4.0f), {6.5f, 5.5f}, side * 25.0f);
        const Shape lower = Ellipse(c + glm::vec2(side * 5.0f, 5.0f), {4.5f, 4.0f}, side * -20.0f);
        const Shape wings = Union(upper, lower);
        ArtKit::Sticker(r, wings,
                        VerticalGradient(14.0f, Mix(Hex(wing), Hex(0xFFFFFF), 0.25f), 32.0f, Hex(wing)),
                        wingDeep);
        r.Fill(Circle(c + glm::vec2(side * 7.5f, -5.0f), 1.7f), Hex(spot));
        r.Fill(Circle(c + glm::vec2(side * 5.0f, 5.5f), 1.1f), Hex(spot));
    }
    // The right wings are painted second and their outline crosses the middle onto the left ones.
    // The body, 1.5 units plus a 2-unit outline in the same cocoa, covers that seam, so it has to
    // follow the loop.
    ArtKit::Sticker(r, Capsule(c + glm::vec2(0, -7.0f), c + glm::vec2(0, 8.0f), 1.5f), Palette::Cocoa,
                    Palette::Cocoa);
    r.Fill(Capsule(c + glm::vec2(0, -7.0f), c + glm::vec2(-3.5f, -12.5f), 0.45f), Hex(Palette::Cocoa));
    r.Fill(Capsule(c + glm::vec2(0, -7.0f), c + glm::vec2(3.5f, -12.5f), 0.45f), Hex(Palette::Cocoa));
}

void Bird(Raster& r, uint32_t body, uint32_t bodyDeep, uint32_t belly) {
    Badge(r);
    const glm::vec2 c(23.0f, 25.0f);
    const Shape tail =
        Polygon({c + glm::vec2(8.0f, 0.0f), c + glm::vec2(15.0f, -5.0f), c + glm::vec2(14.0f, 2.5f)});
    // Body, tail and head are fused before painting, so a single outline runs round the whole bird
    // with no lines at the joins.
    const Shape shape = SmoothUnion(Union(Ellipse(c, {9.0f, 7.5f}), Offset(tail, 0.8f)),
                                    Circle(c + glm::vec2(-5.5f, -6.0f), 5.2f), 2.0f);
    ArtKit::Sticker(r, shape, VerticalGradient(14.0f, Mix(Hex(body), Hex(0xFFFFFF), 0.25f), 34.0f, Hex(body)),
                    bodyDeep);
    // The clip stops the belly patch from spilling over the outline where its ellipse leaves the
    // body.
    r.Fill(Intersect(Ellipse(c + glm::vec2(-2.0f, 3.0f), {6.0f, 4.2f}), shape), Hex(belly));
    ArtKit::Sticker(r, Ellipse(c + glm::vec2(2.5f, -0.5f), {4.5f, 3.0f}, -20.0f), Solid(Hex(bodyDeep)),
                    bodyDeep);
    r.Fill(Circle(c + glm::vec2(-6.5f, -7.0f), 1.2f), Hex(Palette::Cocoa));
    r.Fill(Circle(c + glm::vec2(-6.9f, -7.4f), 0.4f), White(0.9f));
    // The beak's base at -10.5 lies just inside the head, whose edge is at -10.7, so no gap opens
    // between them.
    ArtKit::Sticker(r,
                    Offset(Polygon({c + glm::vec2(-10.5f, -6.5f), c + glm::vec2(-14.0f, -5.0f),
                                    c + glm::vec2(-10.5f, -3.8f)}),
                           0.3f),
                    0xFFB347, 0xD9822C);
}

// A note on a disc of the song's colour; `beamed` draws two notes joined.
void Song(Raster& r, uint32_t disc, uint32_t discDeep, bool beamed) {
    Badge(r);
    const glm::vec2 c(24.0f, 23.5f);
    // The disc and its outline reach radius 15, inside the badge's cream face of 18, so a cream
    // ring stays visible around it.
    ArtKit::Sticker(r, Circle(c, 13.0f),
                    VerticalGradient(10.0f, Mix(Hex(disc), Hex(0xFFFFFF), 0.35f), 36.0f, Hex(disc)),
                    discDeep);
    // The parts of the note share this one opaque colour, so they can be filled separately and
    // their overlaps don't show.
    const Rgba ink = Hex(Palette::CreamLight);
    if (beamed) {
        r.Fill(Ellipse({19.0f, 29.0f}, {3.4f, 2.6f}, -22.0f), ink);
        r.Fill(Ellipse({29.0f, 27.0f}, {3.4f, 2.6f}, -22.0f), ink);
        r.Fill(Capsule({21.8f, 28.5f}, {21.8f, 16.5f}, 0.9f), ink);
        r.Fill(Capsule({31.8f, 26.5f}, {31.8f, 14.5f}, 0.9f), ink);
        r.Fill(Polygon({{21.0f, 15.5f}, {32.6f, 13.5f}, {32.6f, 17.0f}, {21.0f, 19.0f}}), ink);
    } else {
        r.Fill(Ellipse({21.5f, 29.0f}, {3.8f, 2.9f}, -22.0f), ink);
        r.Fill(Capsule({24.6f, 28.3f}, {24.6f, 14.5f}, 0.95f), ink);
        // The flag is a crescent: the circle taken away sits 3 units left and 3 down, which leaves
        // the upper right side of the first.
        r.Fill(Subtract(Circle({25.0f, 19.5f}, 5.5f), Circle({22.0f, 22.5f}, 5.6f)), ink);
    }
}

void Forest(Raster& r, uint32_t leaf, uint32_t leafDeep, bool twoTrees) {
    Badge(r);
    // `base` is the foot of the trunk and y grows downwards, so the tree rises through negative
    // offsets. `s` scales the shapes but not the outline, which keeps the house width.
    auto tree = [&](glm::vec2 base, float s) {
        // The trunk's rounded top ends 6.3 units up, at scale 1, while the middle of the crown
        // comes down to 4.5. The crown is painted next and hides the join.
        ArtKit::Sticker(r, Capsule(base, base + glm::vec2(0, -5.0f * s), 1.3f * s), Palette::Wood,
                        Palette::WoodDeep);
        const Shape crown = Union({Circle(base + glm::vec2(0, -10.0f) * s, 5.5f * s),
                                   Circle(base + glm::vec2(-3.8f, -6.5f) * s, 4.2f * s),
                                   Circle(base + glm::vec2(3.8f, -6.5f) * s, 4.2f * s)});
        ArtKit::Sticker(
            r, crown,
            VerticalGradient(base.y - 16.0f * s, Mix(Hex(leaf), Hex(0xFFFFFF), 0.3f), base.y, Hex(leaf)),
            leafDeep);
    };
    if (twoTrees) {
        tree({17.0f, 35.0f}, 1.0f);
        // The larger tree is painted second and so overlaps the crown of the smaller one.
        tree({30.0f, 35.0f}, 1.2f);
    } else {
        tree({24.0f, 36.0f}, 1.45f);
    }
}

void River(Raster& r, uint32_t water, uint32_t waterDeep, int waves) {
    Badge(r);
    for (int i = 0; i < waves; ++i) {
        // Rows are 7 units apart. Three waves sit at 17, 24 and 31; two are moved down by 3.5 to
        // 20.5 and 27.5, so both cases centre on 24. Another count would need its own shift.
        const float y = 17.0f + 7.0f * static_cast<float>(i) + (waves == 2 ? 3.5f : 0.0f);
        std::vector<Shape> parts;
        // Twelve short capsules follow a sine from x 11 to 37.4, each starting where the last one
        // ended, so their round ends close the bends.
        for (int k = 0; k < 12; ++k) {
            const float x0 = 11.0f + 2.2f * static_cast<float>(k), x1 = x0 + 2.2f;
            parts.push_back(
                Capsule({x0, y + 2.0f * std::sin(x0 * 0.6f)}, {x1, y + 2.0f * std::sin(x1 * 0.6f)}, 1.6f));
        }
        // Uniting the pieces first gives one outline around the wave; separate stickers would draw
        // outline across each joint.
        ArtKit::Sticker(r, Union(parts), Solid(Hex(water)), waterDeep);
    }
}

void HeartItem(Raster& r) {
    Badge(r);
    // The heart is placed by its lower tip, so it grows upwards from y 34.5 before the offset adds
    // 1.6 all round.
    const Shape heart = Offset(Heart({24.0f, 34.5f}, 17.0f), 1.6f);
    ArtKit::Sticker(r, heart, VerticalGradient(14.0f, Hex(0xFF9AAB), 34.0f, Hex(Palette::Rose)),
                    Palette::RoseDeep);
    r.Fill(Ellipse({18.5f, 19.5f}, {1.6f, 2.4f}, 40.0f), White(0.85f));
}

// The key "Heart" becomes the picture name "Item_Heart". The size is the 48-unit grid at
// ArtKit::Unit, 4 pixels per unit, so a new grid or unit means new numbers here.
PictureSpec Icon(const std::string& key, std::function<void(Raster&)> draw) {
    return {"Item_" + key, 192, 192, std::move(draw)};
}

}  // namespace

std::vector<PictureSpec> ItemIconSpecs() {
    using P = Pattern;
    std::vector<PictureSpec> s;
    auto bow = [&](const char* k, P p, uint32_t base, uint32_t accent, uint32_t outline) {
        // The stored lambda outlives this call and so copies the colours; capturing them by
        // reference would leave it reading dead parameters. The outer helper can capture by
        // reference because it is used only inside this function. The same holds for the ring,
        // butterfly and bird helpers.
        s.push_back(Icon(k, [=](Raster& r) { BowTie(r, p, base, accent, outline); }));
    };
    bow("BowTieRed", P::Plain, 0xE8474F, 0, 0xA82A35);
    bow("BowTieBlue", P::Plain, 0x4E8FD8, 0, 0x2E5F9E);
    bow("BowTieBlack", P::Plain, 0x3A3234, 0, 0x1E1818);
    bow("BowTiePinkDot", P::Dots, 0xF7A1C0, 0xFFFFFF, 0xC9668A);
    bow("BowTieYellowDot", P::Dots, 0xFFD45C, 0xFFFFFF, 0xD19A2A);
    bow("BowTiePurpleDot", P::Dots, 0xA98BE0, 0xFFFFFF, 0x6E55A8);
    bow("BowTieCamouflage", P::Camouflage, 0x7D8F4E, 0xB5A373, 0x3E4A28);
    bow("BowTieRainbow", P::Rainbow, 0, 0, 0x7E6BB0);
    bow("BowTieGold", P::Gold, 0, 0, 0xB8862A);
    auto ring = [&](const char* k, uint32_t gem, uint32_t deep, bool rainbow) {
        s.push_back(Icon(k, [=](Raster& r) { Ring(r, gem, deep, rainbow); }));
    };
    ring("RingPink", 0xF78FB3, 0xC2577F, false);
    ring("RingYellow", 0xFFD84D, 0xD19A2A, false);
    ring("RingBlue", 0x5AA8E8, 0x2E6FA8, false);
    ring("RingPurple", 0xA77FE0, 0x6A48A6, false);
    ring("RingGreen", 0x6CC986, 0x3A8A52, false);
    ring("RingRainbow", 0, 0, true);
    auto fly = [&](const char* k, uint32_t wing, uint32_t deep, uint32_t spot) {
        s.push_back(Icon(k, [=](Raster& r) { Butterfly(r, wing, deep, spot); }));
    };
    fly("ButterflyDarkBlue", 0x34509E, 0x1E2E66, 0x9CC8F5);
    fly("ButterflyRed", 0xE8505A, 0xA52C38, 0xFFE0A0);
    fly("ButterflyWhite", 0xF6F3EC, 0xB8AFA0, 0xE2D7C4);
    fly("ButterflyBrown", 0xA8703F, 0x6E4424, 0xF2C88C);
    fly("ButterflyBlack", 0x35302E, 0x161212, 0xE8D070);
    fly("ButterflyBlue", 0x6EBDF0, 0x3A86C0, 0xFFFFFF);
    auto bird = [&](const char* k, uint32_t body, uint32_t deep, uint32_t belly) {
        s.push_back(Icon(k, [=](Raster& r) { Bird(r, body, deep, belly); }));
    };
    bird("BirdRed", 0xE0524E, 0xA0302E, 0xF8C0A8);
    bird("BirdBlue", 0x5A9EE0, 0x2E66A6, 0xD8ECF8);
    bird("BirdYellow", 0xF8D04C, 0xC99A22, 0xFFF2C0);
    bird("BirdBrown", 0xA87A52, 0x6E4C30, 0xEAD2B4);
    // Thirteen songs: hues round the wheel, single and beamed notes in turn.
    const uint32_t songColours[13][2] = {{0x8DCBEA, 0x5898C4}, {0xF5866E, 0xD8634F}, {0xE0A85C, 0xB07A30},
                                         {0x9CCFA0, 0x5F9E6C}, {0xB39DE0, 0x7E66B0}, {0xF7A8C8, 0xC8668E},
                                         {0xF2C462, 0xC49232}, {0xF49BB0, 0xC86480}, {0xF2A46E, 0xC4723E},
                                         {0xC0786A, 0x8A4A40}, {0xE6B08C, 0xB47E5A}, {0x7AB4D8, 0x4A7EA8},
                                         {0xD6D0E8, 0x9A92B8}};
    // Names and colours are matched by index, so the two tables must keep the same order and
    // length. A name missing from the thirteen would be a null pointer, from which the key's
    // std::string must not be built.
    const char* songs[13] = {"MusicQuietTime",       "MusicAPromise",      "MusicBossaAntigua",
                             "MusicCalmAndPeaceful", "MusicInfinitely",    "MusicInspiringDreams",
                             "MusicOneLove",         "MusicSpringFlowers", "MusicSunsetLandscape",
                             "MusicWanted",          "MusicWarmMemories",  "MusicWhereWillIGo",
                             "MusicWhitePetals"};
    for (int i = 0; i < 13; ++i) {
        const uint32_t disc = songColours[i][0], deep = songColours[i][1];
        // Even indices get a single note and odd ones a beamed pair: "MusicQuietTime" at 0 is
        // single, "MusicAPromise" at 1 is beamed.
        const bool beamed = i % 2 == 1;
        s.push_back(Icon(songs[i], [=](Raster& r) { Song(r, disc, deep, beamed); }));
    }
    s.push_back(Icon("MusicForest_1", [](Raster& r) { Forest(r, Palette::Leaf, Palette::LeafDeep, false); }));
    s.push_back(Icon("MusicForest_2", [](Raster& r) { Forest(r, 0x6FAE6A, 0x3F7A44, true); }));
    // The last argument is the number of waves, and River centres only 2 or 3 of them.
    s.push_back(Icon("MusicRiver_1", [](Raster& r) { River(r, Palette::Sky, Palette::SkyDeep, 2); }));
    s.push_back(Icon("MusicRiver_2", [](Raster& r) { River(r, 0x6FC0D8, 0x3A88A8, 3); }));
    // HeartItem takes no colours, so the function itself serves as the draw call without a lambda.
    s.push_back(Icon("Heart", HeartItem));
    (void)Pi;
    return s;
}

}  // namespace quill::ui_gen
