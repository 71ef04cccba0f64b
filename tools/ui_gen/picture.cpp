// The picture catalogue, rendering, PNG encoding and the review sheet.
#include "picture.h"

#include <algorithm>

#include <stb_image_write.h>

#include "art_kit.h"
#include "collection_art.h"
#include "icon_art.h"
#include "item_icon_art.h"
#include "match_art.h"
#include "scene_art.h"
#include "widget_art.h"

namespace quill::ui_gen {

// Holds the catalogue of named drawing functions and turns its entries into pixels, PNG bytes and
// a combined sheet. The table is built on the first call and kept for the life of the program, so
// references to it stay valid. A text list goes through ParsePictureList and then SpecsForList,
// which checks it against the catalogue in both directions; each chosen spec goes to Render, and
// the resulting Picture to EncodePng or ContactSheet. Failures in the two list steps come back as
// std::nullopt with a message, so nothing needs to be drawn to find a mismatch.
const std::vector<PictureSpec>& PictureSpecs() {
    static const std::vector<PictureSpec> specs = [] {
        std::vector<PictureSpec> all = {
            {"RoundButton", 256, 256, DrawRoundButton},
            {"RoundButtonRing", 256, 256, DrawRoundButtonRing},
            {"RoundButtonGlow", 256, 256, DrawRoundButtonGlow},
            {"IconCarrot", 192, 192, DrawIconCarrot},
            {"IconHandHeart", 192, 192, DrawIconHandHeart},
            {"IconBroom", 192, 192, DrawIconBroom},
            {"IconBack", 192, 192, DrawIconBack},
            {"IconFinger", 192, 192, DrawIconFinger},
            {"ClickIcon", 64, 64, DrawClickIcon},
            {"Panel", 192, 192, DrawPanel},
            {"PanelHeader", 512, 128, DrawPanelHeader},
            {"HeartIcon", 128, 128, DrawHeartIcon},
            {"StarIcon", 128, 128, DrawStarIcon},
            {"NoteIcon", 128, 128, DrawNoteIcon},
            {"Sparkle", 128, 128, DrawSparkle},
            {"EffectHeart", 128, 128, DrawEffectHeart},
            {"Button", 384, 128, DrawButton},
            {"ButtonGreen", 384, 128, DrawButtonGreen},
            {"InputField", 512, 128, DrawInputField},
            {"GaugeBar", 512, 64, DrawGaugeBar},
            {"GaugeBarFill", 512, 64, DrawGaugeBarFill},
            {"PieceGift", 256, 256, DrawPieceGift},
            {"HeartGift", 256, 256, DrawHeartGift},
            {"ThreePiecesGift", 256, 256, DrawThreePiecesGift},
            {"Spinner", 128, 128, DrawSpinner},
            {"SkyDaytime", 270, 480, DrawSkyDaytime},
            {"SkyTwilight", 270, 480, DrawSkyTwilight},
            {"SkyNight", 270, 480, DrawSkyNight},
            {"IconLevelUp", 192, 192, DrawIconLevelUp},
            {"IconGarden", 192, 192, DrawIconGarden},
            {"HeartsGift", 256, 256, DrawHeartsGift},
            {"RewardBox", 256, 256, DrawRewardBox},
            {"PieceBlue", 128, 128, DrawPieceBlue},
            {"PieceBlueMatched", 128, 128, DrawPieceBlueMatched},
            {"PiecePink", 128, 128, DrawPiecePink},
            {"PiecePinkMatched", 128, 128, DrawPiecePinkMatched},
            {"PieceWhite", 128, 128, DrawPieceWhite},
            {"PieceWhiteMatched", 128, 128, DrawPieceWhiteMatched},
            {"PieceYellow", 128, 128, DrawPieceYellow},
            {"PieceYellowMatched", 128, 128, DrawPieceYellowMatched},
            {"PieceRed", 128, 128, DrawPieceRed},
            {"PieceRedMatched", 128, 128, DrawPieceRedMatched},
            {"MatchTile", 128, 128, DrawMatchTile},
            {"MatchBoardFrame", 192, 192, DrawMatchBoardFrame},
            {"FinishRibbon", 512, 192, DrawFinishRibbon},
            {"IconCollection", 192, 192, DrawIconCollection},
            {"IconMusic", 192, 192, DrawIconMusic},
            {"QuestionBalloon", 192, 192, DrawQuestionBalloon},
            {"IconPuzzle", 128, 128, DrawIconPuzzle},
            {"IconThreeMatch", 128, 128, DrawIconThreeMatch},
            {"PiecePoint", 128, 128, DrawPiecePoint},
            {"ClockIcon", 128, 128, DrawClockIcon},
            {"AdIcon", 128, 128, DrawAdIcon},
        };
        // The item icons go after the fixed table, so their order is the one ItemIconSpecs
        // returns. Moving out of them is fine because the vector being walked is a temporary that
        // lives only for this loop.
        for (PictureSpec& icon : ItemIconSpecs()) all.push_back(std::move(icon));
        return all;
    }();
    return specs;
}

// Eats `text` from the front, one line per pass. Empty input gives an empty list rather than
// std::nullopt, and repeated names are kept.
std::optional<std::vector<std::string>> ParsePictureList(std::string_view text, std::string* error) {
    std::vector<std::string> names;
    int lineNumber = 0;
    while (!text.empty()) {
        // Without a further newline find returns npos, and the clamp makes the rest of the text
        // the last line.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // Drops the line and its newline. The clamp matters on a last line without one: for "A\nB"
        // the second pass has end = 1 and size 1, and removing 2 characters would be undefined
        // behaviour.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Counted before the skips below, so blank and comment lines count too and the number in
        // the error matches a text editor's, starting at 1.
        ++lineNumber;
        // Lists saved with CRLF endings leave a '\r' here, which would otherwise fail the name
        // check.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        // Explicit ASCII ranges keep the result independent of the locale. A space, dot or slash
        // fails, so a line of spaces or an indented '#' is an error, not a skipped line.
        const bool plain = std::ranges::all_of(line, [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        });
        if (!plain) {
            if (error)
                *error = "line " + std::to_string(lineNumber) + " is not a picture name: \"" +
                         std::string(line) + "\"";
            return std::nullopt;
        }
        names.emplace_back(line);
    }
    return names;
}

// The first pass resolves each listed name, the second looks for catalogue entries the list lacks.
// An empty list therefore fails in the second pass, at the first catalogue entry. A name listed
// twice gives its spec twice.
std::optional<std::vector<PictureSpec>> SpecsForList(const std::vector<std::string>& names,
                                                     std::string* error) {
    const auto& all = PictureSpecs();
    std::vector<PictureSpec> chosen;
    for (const std::string& name : names) {
        auto it = std::ranges::find(all, name, &PictureSpec::name);
        if (it == all.end()) {
            if (error) *error = "the list names " + name + ", which nothing draws";
            return std::nullopt;
        }
        // Copies the spec, so the result does not depend on the shared catalogue.
        chosen.push_back(*it);
    }
    for (const PictureSpec& spec : all) {
        if (std::ranges::find(names, spec.name) == names.end()) {
            if (error)
                *error = spec.name + " is drawn but not in the list, so the build would never expect it";
            return std::nullopt;
        }
    }
    return chosen;
}

// The spec's size is in pixels while its draw function works in units of ArtKit::Unit pixels, so a
// drawing must be made for the size its catalogue row gives.
Picture Render(const PictureSpec& spec) {
    Raster raster(spec.width, spec.height, ArtKit::Unit);
    spec.draw(raster);
    return {spec.name, spec.width, spec.height, raster.ToRgba8()};
}

std::vector<uint8_t> EncodePng(const Picture& picture) {
    std::vector<uint8_t> bytes;
    // The library hands over the encoded data through this callback, with `context` being the
    // address of `bytes`; appending keeps the result right however many calls it takes.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* begin = static_cast<const uint8_t*>(data);
        out->insert(out->end(), begin, begin + size);
    };
    stbi_write_png_to_func(append, &bytes, picture.width, picture.height, 4, picture.rgba.data(),
                           picture.width * 4);
    return bytes;
}

// Places the pictures first, since the sheet's size is known only after the last one, then fills
// the background and blends each picture in. An empty list gives width 0, height 64 and no pixels.
Picture ContactSheet(const std::vector<Picture>& pictures, uint32_t background) {
    constexpr int Gap = 32;
    constexpr int MaxWidth = 1400;
    // Points into the caller's `pictures`, which avoids copying pixels; it is used only within
    // this call.
    struct Placed {
        const Picture* picture;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = Gap, y = Gap, rowHeight = 0, width = 0;
    for (const Picture& p : pictures) {
        // Starts a new row when the picture and its right margin would pass MaxWidth. With 256 px
        // pictures x runs 32, 320, 608, 896; at 1184 the sum is 1472, so the fifth wraps. The x >
        // Gap test keeps a picture too wide for any row from leaving an empty row above it; the
        // sheet then grows past MaxWidth.
        if (x + p.width + Gap > MaxWidth && x > Gap) {
            x = Gap;
            y += rowHeight + Gap;
            rowHeight = 0;
        }
        placed.push_back({&p, x, y});
        x += p.width + Gap;
        // x already includes the gap after the picture, so the widest row brings its own right
        // margin.
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, p.height);
    }
    const int height = y + rowHeight + Gap;
    Picture sheet{"ContactSheet", width, height,
                  std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const Rgba bg = Hex(background);
    for (size_t i = 0; i < sheet.rgba.size(); i += 4) {
        sheet.rgba[i] = static_cast<uint8_t>(bg.r * 255.0f + 0.5f);
        sheet.rgba[i + 1] = static_cast<uint8_t>(bg.g * 255.0f + 0.5f);
        sheet.rgba[i + 2] = static_cast<uint8_t>(bg.b * 255.0f + 0.5f);
        sheet.rgba[i + 3] = 255;
    }
    for (const Placed& at : placed) {
        const Picture& p = *at.picture;
        for (int py = 0; py < p.height; ++py) {
            for (int px = 0; px < p.width; ++px) {
                const uint8_t* s = &p.rgba[(static_cast<size_t>(py) * p.width + px) * 4];
                uint8_t* d = &sheet.rgba[(static_cast<size_t>(at.y + py) * width + at.x + px) * 4];
                // Straight-alpha blend onto an opaque sheet, where 127 rounds the division by 255:
                // source 200 at alpha 128 over 100 gives 38427 / 255 = 150. Only the three colour
                // channels are written, so the sheet's alpha stays 255.
                const int a = s[3];
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
            }
        }
    }
    return sheet;
}

}  // namespace quill::ui_gen
