// The UI picture generator: stable bytes, the full catalogue on disk, documented sizes, clean edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "build_config.h"
#include "garden_ui/ui_style.h"
#include "platform/render/texture.h"
#include "progression/item.h"
#include "ui_gen/palette.h"
#include "ui_gen/picture.h"

namespace quill::ui_gen {
namespace {

// Points into the directory the build generated, so what the tests load through here is the
// build's output and not a fresh render.
std::filesystem::path ImagePath(const std::string& name) {
    return std::filesystem::path(QUILL_GENERATED_ASSET_DIR) / "Images" / (name + ".png");
}

// A file that cannot be opened yields an empty vector rather than an error, so callers have to
// check for emptiness. Binary mode keeps newline translation from altering the bytes on platforms
// that do it.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One expected picture: the file stem without ".png", and its size in pixels.
struct Documented {
    std::string name;
    int width;
    int height;
};

// The sizes assets/ui/STYLE.md gives.
const std::vector<Documented> DocumentedPictures = {
    {"RoundButton", 256, 256}, {"RoundButtonRing", 256, 256}, {"RoundButtonGlow", 256, 256},
    {"IconCarrot", 192, 192},  {"IconHandHeart", 192, 192},   {"IconBroom", 192, 192},
    {"IconBack", 192, 192},    {"IconFinger", 192, 192},      {"ClickIcon", 64, 64},
    {"Panel", 192, 192},       {"PanelHeader", 512, 128},     {"HeartIcon", 128, 128},
    {"StarIcon", 128, 128},    {"NoteIcon", 128, 128},        {"Sparkle", 128, 128},
    {"EffectHeart", 128, 128}, {"Button", 384, 128},          {"ButtonGreen", 384, 128},
    {"InputField", 512, 128},  {"GaugeBar", 512, 64},         {"GaugeBarFill", 512, 64},
    {"PieceGift", 256, 256},   {"HeartGift", 256, 256},       {"ThreePiecesGift", 256, 256},
    {"Spinner", 128, 128},     {"SkyDaytime", 270, 480},      {"SkyTwilight", 270, 480},
    {"SkyNight", 270, 480},    {"IconLevelUp", 192, 192},     {"IconGarden", 192, 192},
    {"HeartsGift", 256, 256}, {"RewardBox", 256, 256}, {"PieceBlue", 128, 128}, {"PieceBlueMatched", 128, 128}, {"PiecePink", 128, 128}, {"PiecePinkMatched", 128, 128}, {"PieceWhite", 128, 128}, {"PieceWhiteMatched", 128, 128}, {"PieceYellow", 128, 128}, {"PieceYellowMatched", 128, 128}, {"PieceRed", 128, 128}, {"PieceRedMatched", 128, 128}, {"MatchTile", 128, 128}, {"MatchBoardFrame", 192, 192}, {"FinishRibbon", 512, 192}, {"IconCollection", 192, 192}, {"IconMusic", 192, 192}, {"QuestionBalloon", 192, 192},
    {"IconPuzzle", 128, 128}, {"IconThreeMatch", 128, 128}, {"PiecePoint", 128, 128}, {"ClockIcon", 128, 128}, {"AdIcon", 128, 128},
};

// Pixels are stored row by row, four bytes each with alpha last: in a 256 wide picture, pixel (0,
// 1) has its alpha at (1 * 256 + 0) * 4 + 3 = 1027. Nothing checks the range, so x and y must lie
// inside the picture.
uint8_t AlphaAt(const platform::Texture& t, int x, int y) {
    return t.rgba[(static_cast<size_t>(y) * t.width + x) * 4 + 3];
}

TEST(UiGen, RenderingAgainGivesTheBytesTheBuildWrote) {
    for (const PictureSpec& spec : PictureSpecs()) {
        SCOPED_TRACE(spec.name);
        const std::vector<uint8_t> onDisk = ReadBytes(ImagePath(spec.name));
        // A missing file reads as empty; stopping here reports that plainly instead of as a byte
        // mismatch.
        ASSERT_FALSE(onDisk.empty());
        EXPECT_EQ(EncodePng(Render(spec)), onDisk);
    }
}

TEST(UiGen, EveryPictureIsWrittenAtItsDocumentedSize) {
    std::set<std::string> catalogue;
    for (const PictureSpec& spec : PictureSpecs()) catalogue.insert(spec.name);
    std::set<std::string> documented;
    std::vector<Documented> pictures = DocumentedPictures;
    // Item pictures follow the item keys instead of the table, so a new key demands a picture
    // without an edit here. The cast relies on the keys running from 0 to ItemKeyCount - 1.
    for (int32_t k = 0; k < ItemKeyCount; ++k)
        pictures.push_back(
            {"Item_" + std::string(ItemKeyNames.Name(static_cast<Item::ItemKey>(k))), 192, 192});
    for (const Documented& d : pictures) {
        SCOPED_TRACE(d.name);
        documented.insert(d.name);
        const auto texture = platform::Texture::LoadFile(ImagePath(d.name).string());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width, d.width);
        EXPECT_EQ(texture->height, d.height);
    }
    // Comparing whole sets fails in both directions: for a picture that is drawn but not
    // documented, and for one documented but not drawn.
    EXPECT_EQ(catalogue, documented);
}

// The build reads the same list to know which files to expect: it must name exactly what is drawn.
TEST(UiGen, ThePictureListNamesEveryDrawnPictureOnce) {
    std::ifstream in(QUILL_UI_PICTURE_LIST, std::ios::binary);
    ASSERT_TRUE(in) << QUILL_UI_PICTURE_LIST;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    auto names = ParsePictureList(text, &error);
    ASSERT_TRUE(names) << error;
    ASSERT_TRUE(SpecsForList(*names, &error)) << error;
    // A repeated name would shrink the set below the length of the list.
    EXPECT_EQ(std::set<std::string>(names->begin(), names->end()).size(), names->size());
    EXPECT_EQ(names->size(), PictureSpecs().size());
}

TEST(UiGen, PictureListsThatDisagreeWithTheDrawingsAreRefused) {
    std::vector<std::string> all;
    for (const PictureSpec& spec : PictureSpecs()) all.push_back(spec.name);
    // The accepted list deliberately carries a comment, a blank line and CRLF endings, so the
    // parser has to drop all three and still return the names in catalogue order.
    std::string list = "# comment\n\n";
    for (const auto& name : all) list += name + "\r\n";
    std::string error;
    auto parsed = ParsePictureList(list, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, all);

    struct Case {
        const char* what;
        std::string text;
        // Text the error message must contain. For the left-out picture it points into `all`,
        // which must therefore stay unchanged while the cases run.
        const char* culprit;
    };
    // The inner find locates the first name, the outer one the newline ending its line, and + 1
    // steps past it. Were that name "Panel", it would start at 11, its newline would be at 17 and
    // the copy would begin at 18. The comment and blank line go too, which leaves the set of names
    // otherwise whole.
    const std::string allButFirst = list.substr(list.find('\n', list.find(all.front())) + 1);
    const Case cases[] = {
        {"a name with a space", list + "Round Button\n", "Round Button"},
        {"trailing white space", list + "Panel \n", "Panel "},
        {"a name nothing draws", list + "Unknown\n", "Unknown"},
        {"a drawn picture left out", allButFirst, all.front().c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Otherwise a message left by the previous case could satisfy the search below.
        error.clear();
        auto names = ParsePictureList(c.text, &error);
        // Either stage may refuse the list. The && also keeps an empty parse result from being
        // dereferenced.
        const bool accepted = names && SpecsForList(*names, &error);
        EXPECT_FALSE(accepted);
        EXPECT_NE(error.find(c.culprit), std::string::npos) << error;
    }
}

TEST(UiGen, BackgroundsAreTransparentAndStretchableCentresOpaque) {
    std::vector<Documented> pictures = DocumentedPictures;
    for (int32_t k = 0; k < ItemKeyCount; ++k)
        pictures.push_back(
            {"Item_" + std::string(ItemKeyNames.Name(static_cast<Item::ItemKey>(k))), 192, 192});
    for (const Documented& d : pictures) {
        SCOPED_TRACE(d.name);
        // The sky layers are full-screen backdrops, opaque to their edges.
        if (d.name.starts_with("Sky")) continue;
        const auto t = platform::Texture::LoadFile(ImagePath(d.name).string());
        ASSERT_NE(t, nullptr);
        // Last valid column and row, so a 192 pixel side gives 191.
        const int w = t->width - 1, h = t->height - 1;
        EXPECT_EQ(AlphaAt(*t, 0, 0), 0);
        EXPECT_EQ(AlphaAt(*t, w, 0), 0);
        EXPECT_EQ(AlphaAt(*t, 0, h), 0);
        EXPECT_EQ(AlphaAt(*t, w, h), 0);
    }
    // Nine-slice centres are stretched, so they must be solid.
    for (const char* name :
         {"Panel", "PanelHeader", "Button", "ButtonGreen", "InputField", "GaugeBar", "MatchBoardFrame"}) {
        SCOPED_TRACE(name);
        const auto t = platform::Texture::LoadFile(ImagePath(name).string());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(AlphaAt(*t, t->width / 2, t->height / 2), 255);
    }
}

TEST(UiGen, GaugeRingIsPureWhiteAroundAnEmptyMiddle) {
    const auto t = platform::Texture::LoadFile(ImagePath("RoundButtonRing").string());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(AlphaAt(*t, t->width / 2, t->height / 2), 0);
    EXPECT_EQ(AlphaAt(*t, t->width / 2, 16), 255);  // on the ring at the top
    int visible = 0;
    for (size_t i = 0; i < t->rgba.size(); i += 4) {
        // The colour of a fully transparent pixel cannot be seen, so it is not held to white.
        if (t->rgba[i + 3] == 0) continue;
        ++visible;
        ASSERT_EQ(t->rgba[i], 255);
        ASSERT_EQ(t->rgba[i + 1], 255);
        ASSERT_EQ(t->rgba[i + 2], 255);
    }
    // Without this, a fully transparent picture would pass the loop unchecked.
    EXPECT_GT(visible, 0);
}

// Laid over the button in the button's own rect, the ring starts on the face's rim (no gap on any side),
// and the face's picture holds a faint track under the ring's whole path, so an empty gauge still shows
// where it runs.
TEST(UiGen, TheGaugeRingHugsTheFaceOverAFaintTrack) {
    const auto face = platform::Texture::LoadFile(ImagePath("RoundButton").string());
    const auto ring = platform::Texture::LoadFile(ImagePath("RoundButtonRing").string());
    ASSERT_TRUE(face && ring);
    // The ring's centre also serves to index the face, which works because both pictures are
    // documented at 256 by 256. With c = 128 and r at most 127, the coordinates stay between 1 and
    // 255.
    const int c = ring->width / 2;
    // Outward from the centre along the four axes, up to the ring's outer edge.
    const int dirs[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (const auto& d : dirs) {
        SCOPED_TRACE(testing::Message() << d[0] << "," << d[1]);
        int ringEnd = 0;
        for (int r = 0; r < c; ++r) {
            // Keeps the last visible radius, so the empty middle does not end the search.
            if (AlphaAt(*ring, c + d[0] * r, c + d[1] * r) > 0) ringEnd = r;
        }
        ASSERT_GT(ringEnd, 0);
        // Stops short of the ring's outermost pixels, where coverage may fall off towards the
        // edge.
        for (int r = 0; r + 2 < ringEnd; ++r) {
            const int x = c + d[0] * r, y = c + d[1] * r;
            // Combined opacity of two stacked layers. Alphas of 128 and 230 give 1 - 0.498 * 0.098
            // = 0.95 and pass; two of 128 give 0.75 and count as a gap.
            const float covered =
                1.0f - (1.0f - AlphaAt(*face, x, y) / 255.0f) * (1.0f - AlphaAt(*ring, x, y) / 255.0f);
            ASSERT_GT(covered, 0.9f) << "a gap at radius " << r;
        }
    }
    // Along the top, where the face's shadow does not reach: faint under the ring, clear beyond it.
    int track = 0;
    bool reachedRing = false;
    for (int y = 0; y < c; ++y) {
        const uint8_t onFace = AlphaAt(*face, c, y), onRing = AlphaAt(*ring, c, y);
        // Latches at the ring's first visible row from the top, before the check below, so only
        // rows outside the ring must be clear.
        reachedRing = reachedRing || onRing > 0;
        if (!reachedRing) {
            EXPECT_LT(onFace, 12) << y;
        }
        // Only rows where the ring is solid but the face is not count as track; where the face is
        // itself opaque, the ring is overlapping its rim.
        if (onRing == 255 && onFace < 255) {
            EXPECT_GT(onFace, 0) << y;
            EXPECT_LT(onFace, 160) << "the track stays faint at " << y;
            ++track;
        }
    }
    // Requires at least nine such rows, since the checks inside the loop would also pass with no
    // track at all.
    EXPECT_GT(track, 8);
}

TEST(UiGen, ScreensUseThePicturesPalette) {
    // The same colour in its two forms: a packed integer for drawing and a platform colour for the
    // screens. A colour is compared only if it has a row here, so a new shared one needs adding.
    struct Pair {
        uint32_t drawn;
        platform::Color screen;
    };
    const Pair pairs[] = {
        {Palette::Cream, UiStyle::Cream},
        {Palette::CreamLight, UiStyle::CreamLight},
        {Palette::CreamShade, UiStyle::CreamShade},
        {Palette::Sand, UiStyle::Sand},
        {Palette::Coral, UiStyle::Coral},
        {Palette::CoralLight, UiStyle::CoralLight},
        {Palette::CoralDeep, UiStyle::CoralDeep},
        {Palette::Peach, UiStyle::Peach},
        {Palette::PeachDeep, UiStyle::PeachDeep},
        {Palette::Leaf, UiStyle::Leaf},
        {Palette::LeafLight, UiStyle::LeafLight},
        {Palette::LeafDeep, UiStyle::LeafDeep},
        {Palette::Butter, UiStyle::Butter},
        {Palette::ButterDeep, UiStyle::ButterDeep},
        {Palette::Rose, UiStyle::Rose},
        {Palette::RoseDeep, UiStyle::RoseDeep},
        {Palette::Sky, UiStyle::Sky},
        {Palette::SkyDeep, UiStyle::SkyDeep},
        {Palette::Cocoa, UiStyle::Cocoa},
        {Palette::CocoaSoft, UiStyle::CocoaSoft},
    };
    for (const Pair& p : pairs) EXPECT_EQ(platform::Color::Hex(p.drawn), p.screen) << std::hex << p.drawn;
    // The shadow has no palette entry of its own in this comparison: it is Cocoa with ShadowAlpha
    // passed as a separate argument.
    EXPECT_EQ(platform::Color::Hex(Palette::Cocoa, Palette::ShadowAlpha), UiStyle::Shadow);
}

}  // namespace
}  // namespace quill::ui_gen
