// Assembling the debug panel and buttons.
#include "debug/debug_assembly.h"

#include "assembly/scene_assembly.h"
#include "debug/debug_buttons.h"
#include "debug/debug_flags.h"
#include "debug/debug_mode.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace quill {
namespace {

using platform::Color;
using platform::Object;
using platform::TextAlign;

// Builds the debug overlay on a canvas of its own, or nothing at all while debug mode is off. The
// helpers place one label or one button each and hand it back, so that AssembleDebugMode can store
// the labels in DebugMode's fields and add an action component to each button on the canvas. The
// labels get their text later, from DebugMode.
constexpr Color PanelColor = Color::Hex(0x1A1412, 0.62f);
constexpr float TextSize = 26.0f;

// y is the label's top edge below the panel's top: y = -20 with height 36 puts the centre at -38.
platform::TextLabel* ReadOut(UiBuilder& ui, const char* name, Object* panel, float y, float height) {
    Object* o = ui.Node(name, panel, {0.0f, 1.0f}, {205, y - height / 2}, {380, height});
    return ui.Label(o, TextSize, Color::White(), TextAlign::UpperLeft);
}

Object* SmallButton(UiBuilder& ui, const char* name, Object* parent, float y, const char* text) {
    return &BuildPillButton(ui, name, parent,
                            {.anchor = {1.0f, 0.5f},
                             .position = {-150, y},
                             .size = {260, 90},
                             .label = ButtonLabel::Text(text),
                             .textSize = 30.0f})
                ->GetObject();
}

}  // namespace

void AssembleDebugMode(SceneAssembly& assembly) {
    // The flag must already be on when this is called, since nothing here builds the panel later.
    if (!DebugFlags::IsDebugMode()) return;
    UiBuilder ui{assembly.scenes};
    Object* canvas = ui.CanvasRoot("DebugCanvas", 90);
    Object* panel = ui.Node("DebugMode", canvas, {0.0f, 0.5f}, {215, 40}, {410, 760});
    ui.Picture(panel, nullptr, PanelColor, 18);
    auto* debug = panel->AddComponent<DebugMode>();
    // DebugMode::OnSingletonCreate copies this field into DebugFlags, so its default of false
    // would switch debug mode off again.
    debug->IsDebugMode = true;
    debug->frameRateText = ReadOut(ui, "frameRateText", panel, -20, 36);
    debug->memoryText = ReadOut(ui, "memoryText", panel, -60, 36);
    debug->brainLogText = ReadOut(ui, "brainLogText", panel, -110, 300);
    debug->scriptLogText = ReadOut(ui, "scriptLogText", panel, -420, 230);
    debug->resetConsentBun =
        SmallButton(ui, "resetConsentBun", panel, -330, "Consent")->GetComponent<platform::Button>();
    // The caption is a plain literal that doesn't follow AddPointDebugBtn::Points, so the two must
    // be changed together; the same goes for the puzzle button below.
    SmallButton(ui, "AddPointDebugBtn", canvas, 300, "+10000 LP")->AddComponent<AddPointDebugBtn>();
    SmallButton(ui, "AddPuzzleDebugBtn", canvas, 190, "+1000 PP")->AddComponent<AddPuzzleDebugBtn>();
    SmallButton(ui, "GameOverBtn", canvas, 80, "Game over")->AddComponent<GameOverBtn>();
    SmallButton(ui, "ResetBtn", canvas, -30, "Reset")->AddComponent<ResetBtn>();
}

}  // namespace quill
