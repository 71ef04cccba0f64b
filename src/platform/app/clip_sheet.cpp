// Clip sheets: pose, render and read back each cell, then one PNG.
#include "platform/app/clip_sheet.h"

#include <fmt/format.h>
#include <algorithm>

#include "platform/anim/clip_player.h"
#include "platform/app/app.h"
#include "platform/app/model_view.h"
#include "platform/app/sdl_presenter.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/gltf_model.h"
#include "platform/scene/world.h"
#include "platform/time/device_clock.h"

namespace quill::platform {
namespace {

// Loads a model, poses it at four moments of each clip and puts the pictures together in one RGBA
// sheet that is saved as a PNG. The work happens in a world of its own on a fake clock, drawn
// through a hidden window. For each cell the clip player is set to a time and evaluated, the frame
// is rendered and read back, and its rows are copied into the sheet. Separator lines go on last,
// over the finished cells.
constexpr const char* kMomentNames[4] = {"start", "1/3", "2/3", "end"};

void Label(UiDrawList& ui, const std::string& text, float y0, float y1, float width, float size, bool bold,
           Color color) {
    UiTextItem t;
    t.min = {6.0f, y0};
    t.max = {width - 6.0f, y1};
    t.text = text;
    t.fontSize = size;
    t.bold = bold;
    t.color = color;
    t.align = TextAlign::UpperLeft;
    ui.Add(t);
}

}  // namespace

bool WriteClipSheet(const std::filesystem::path& modelFile, const std::filesystem::path& png,
                    std::string* error, const ClipSheetLayout& layout) {
    // Fills the message just when the caller passed somewhere to put it, and returns false so a
    // failing step can leave in one statement.
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::string why;
    auto asset = LoadModelFile(modelFile, &why);
    if (!asset) return fail(fmt::format("the model {} cannot be loaded: {}", modelFile.string(), why));
    if (asset->clips.empty()) return fail(fmt::format("the model {} has no clips", modelFile.string()));

    WorldOptions worldOptions;
    // The fixed start time and seed keep the world's clock and random source the same from run to
    // run.
    worldOptions.clock = std::make_unique<FakeClock>(0);
    worldOptions.randomSeed = 1;
    World world(std::move(worldOptions));
    App app(world);
    // The floor of 64 also keeps the aspect ratio below from dividing by zero.
    const int cw = std::max(64, layout.cellWidth), ch = std::max(64, layout.cellHeight);
    WindowOptions window;
    window.width = cw;
    window.height = ch;
    window.title = "Quillmere clip sheet";
    window.hidden = true;
    auto presenter = SdlPresenter::Open(world, app, window, &why);
    if (!presenter) {
        return fail(
            fmt::format("no GL window ({}); SDL_VIDEODRIVER=offscreen renders without a display", why));
    }
    GlRenderer& renderer = presenter->Renderer();
    ModelStage stage =
        BuildModelStage(world.Scenes(), *asset, static_cast<float>(cw) / static_cast<float>(ch));

    const int perRow = std::max(1, layout.clipsPerRow);
    const int clips = static_cast<int>(asset->clips.size());
    // Rounds up, so a part-filled row still gets its space: 5 clips at 2 per row give (5 + 1) / 2
    // = 3 rows.
    const int rows = (clips + perRow - 1) / perRow;
    const int sheetW = cw * 4 * perRow, sheetH = ch * rows;
    // Bytes start at 255, so cells without a clip stay opaque white.
    std::vector<uint8_t> sheet(static_cast<size_t>(sheetW) * static_cast<size_t>(sheetH) * 4, 255);
    const Color ink = Color::Hex(0x2b3640), faint = Color::Hex(0x6b7a86);

    for (int i = 0; i < clips; ++i) {
        const AnimationClip& clip = *asset->clips[static_cast<size_t>(i)];
        stage.player->Play(clip.name);
        for (int k = 0; k < 4; ++k) {
            // A looping clip's end is its start again; just before it shows whether the two meet.
            double t = clip.length * k / 3.0;
            // A looping clip of 1.5 s is shown at 0, 0.5, 1.0 and 1.4999 s. The lower bound keeps
            // a zero-length clip from getting a negative time.
            if (k == 3 && clip.loop) t = std::max(0.0, static_cast<double>(clip.length) - 1e-4);
            stage.player->SetStateTime(t);
            // No app frame runs in this loop, so the pose has to be evaluated by hand before
            // rendering.
            stage.player->Evaluate();
            UiDrawList ui;
            if (k == 0) Label(ui, clip.name, 4.0f, 40.0f, static_cast<float>(cw), 15.0f, true, ink);
            Label(ui, fmt::format("{}  {:.2f} s", kMomentNames[k], t), static_cast<float>(ch) - 24.0f,
                  static_cast<float>(ch), static_cast<float>(cw), 13.0f, false, faint);
            renderer.RenderFrame(world, ui, cw, ch, 1.0f);
            std::vector<uint8_t> cell = renderer.ReadPixels(cw, ch);
            // With 240 x 220 cells and two clips per row, clip 3 at moment 2 lands at x = (1 * 4 +
            // 2) * 240 = 1440, y = 220.
            const int x0 = ((i % perRow) * 4 + k) * cw, y0 = (i / perRow) * ch;
            for (int y = 0; y < ch; ++y) {
                // Copied row by row because a sheet row is longer than a cell row; the factor 4
                // turns pixels into bytes.
                std::copy_n(cell.begin() + static_cast<std::ptrdiff_t>(y) * cw * 4, cw * 4,
                            sheet.begin() + (static_cast<std::ptrdiff_t>(y0 + y) * sheetW + x0) * 4);
            }
        }
    }
    // Lines between clips and between rows.
    auto paint = [&](int x, int y) {
        uint8_t* p =
            &sheet[(static_cast<size_t>(y) * static_cast<size_t>(sheetW) + static_cast<size_t>(x)) * 4];
        p[0] = 0x2b, p[1] = 0x36, p[2] = 0x40, p[3] = 255;
    };
    for (int c = 1; c < perRow; ++c) {
        for (int y = 0; y < sheetH; ++y) {
            // Two pixels wide, one on either side of the border: columns 959 and 960 for 240-pixel
            // cells.
            for (int dx = -1; dx <= 0; ++dx) paint(c * 4 * cw + dx, y);
        }
    }
    for (int r = 1; r < rows; ++r) {
        for (int x = 0; x < sheetW; ++x) paint(x, r * ch);
    }
    if (!GlRenderer::WritePng(png.string(), sheet, sheetW, sheetH)) {
        return fail(fmt::format("{} cannot be written", png.string()));
    }
    return true;
}

}  // namespace quill::platform
