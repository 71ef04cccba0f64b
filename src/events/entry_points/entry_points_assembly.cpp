// Laying out the mini-game buttons and the three-match entry dialog.
#include "events/entry_points/entry_points_assembly.h"

#include "assembly/scene_assembly.h"
#include "events/entry_points/puzzle_scene_btn.h"
#include "events/entry_points/three_match_btn.h"
#include "events/entry_points/three_match_event_dialog.h"
#include "garden_ui/localized_text.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace quill {
namespace {

using platform::Color;
using platform::Object;
using platform::TextAlign;

// Puts the two round mini-game buttons on the garden's button bar and prepares the three-match
// dialog as a template. The buttons are built at once, with their components' fields filled in
// here; the dialog's objects are built only when the template's function runs on a new root.
// Positions are offsets from the anchor given with them, a fraction of the parent's size.
constexpr float EntryButtonSize = 170.0f;
constexpr float BadgeSize = 76.0f;

// A round cream face with its icon, anchored at the bottom right of the bar (the left edge holds the
// collection and music buttons).
Object* EntryButton(UiBuilder& ui, const char* name, Object* bar, glm::vec2 position, const char* icon,
                    Color accent) {
    const float d = EntryButtonSize;
    // The object itself carries the Button, while its visible parts are children, so scaling this
    // object scales the face and icon together.
    Object* o = ui.Node(name, bar, {1.0f, 0.0f}, position, {d, d});
    // A corner radius of half the size, 85 for 170, turns the square into a circle.
    platform::Image* face =
        ui.Picture(ui.Node("Face", o, {0.5f, 0.5f}, {0, 0}, {d, d}), "RoundButton", UiStyle::Cream, d * 0.5f);
    auto* button = o->AddComponent<platform::Button>();
    button->targetGraphic = face;
    Object* iconObject = ui.Node("Icon", o, {0.5f, 0.5f}, {0, 5}, {d * 0.66f, d * 0.66f});
    // The icon lies over the face, so it is taken out of hit testing and leaves the taps to the
    // button.
    ui.Picture(iconObject, icon, accent, d * 0.2f)->raycastTarget = false;
    return o;
}

// A small picture over the button's top right corner, hidden; the button loads its picture when it shows.
platform::Image* Badge(UiBuilder& ui, const char* name, Object* button, Color fallback) {
    Object* o = ui.Node(name, button, {1.0f, 1.0f}, {-14, -14}, {BadgeSize, BadgeSize});
    // No picture is named, so the badge starts as a plain disc in the fallback colour. ShowIcon
    // replaces that look when it loads the sprite.
    platform::Image* image = ui.Picture(o, nullptr, fallback, BadgeSize * 0.5f);
    image->raycastTarget = false;
    // ThreeMatchBtn::UpdateBtnIcon decides later whether the badge appears.
    o->SetActive(false);
    return image;
}

platform::Template ThreeMatchEventDialogTemplate(platform::SceneManager& scenes) {
    // The function holds scenes by reference, so the scene manager must outlive every copy of the
    // template.
    return {ThreeMatchEventDialog::ThreeMatchEventDialogName, [&scenes](Object& root) {
                // The builder is made inside the function because this runs long after the
                // assembly's own builder is gone.
                UiBuilder ui{scenes};
                BuildDimmer(ui, root);
                auto* dialog = root.AddComponent<ThreeMatchEventDialog>();
                Object* panel = ui.Node("Panel", &root, {0.5f, 0.5f}, {0, 40}, {900, 940});
                ui.Sliced(panel, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56);
                Object* title = ui.Node("Title", panel, {0.5f, 1.0f}, {0, -120}, {640, 80});
                ui.Label(title, UiStyle::TextHeader, UiStyle::Cocoa, TextAlign::MiddleCenter, true);
                // Only the key is set here; the label itself is given no text.
                title->AddComponent<LocalizedText>()->key = "ThreeMatchEventTitle";
                Object* picture = ui.Node("Picture", panel, {0.5f, 1.0f}, {0, -320}, {220, 220});
                ui.Picture(picture, "IconThreeMatch", UiStyle::Butter, 110)->raycastTarget = false;
                Object* message = ui.Node("Message", panel, {0.5f, 1.0f}, {0, -560}, {760, 180});
                ui.Label(message, UiStyle::TextBody, UiStyle::Cocoa, TextAlign::MiddleCenter);
                message->AddComponent<LocalizedText>()->key = "ThreeMatchEventMessage";

                // One of these three shows, by the game's state.
                dialog->playBtn = BuildPillButton(ui, "playBtn", panel,
                                                  {.position = {0, 150},
                                                   .size = {560, 130},
                                                   .label = ButtonLabel::Key("ThreeMatchPlay"),
                                                   .green = true});
                // The button sits 30 to the right to make room for the advert mark on its left
                // edge. It spans -280 to 340 and the mark reaches out to -362, so the pair looks
                // roughly centred.
                dialog->adsPlayBtn = BuildPillButton(ui, "adsPlayBtn", panel,
                                                     {.position = {30, 150},
                                                      .size = {620, 130},
                                                      .label = ButtonLabel::Key("ThreeMatchAdsPlay"),
                                                      .green = true});
                // As a child of the advert button, the mark shows and hides with it, so the button
                // has to be built first.
                Object* adMark =
                    ui.Node("AdIcon", &dialog->adsPlayBtn->GetObject(), {0.0f, 0.5f}, {-30, 8}, {104, 104});
                ui.Picture(adMark, "AdIcon", UiStyle::Butter, 30)->raycastTarget = false;
                // The wait label, clock and count share this parent, so the whole waiting display
                // can be switched through one object.
                Object* timer = ui.Node("timerComponent", panel, {0.5f, 0.0f}, {0, 160}, {700, 190});
                Object* waitLabel = ui.Node("Label", timer, {0.5f, 1.0f}, {0, -35}, {700, 60});
                ui.Label(waitLabel, UiStyle::TextCaption, UiStyle::CocoaSoft, TextAlign::MiddleCenter, true);
                waitLabel->AddComponent<LocalizedText>()->key = "ThreeMatchWait";
                Object* clock = ui.Node("ClockIcon", timer, {0.5f, 0.0f}, {-150, 62}, {96, 96});
                ui.Picture(clock, "ClockIcon", UiStyle::Sky, 48)->raycastTarget = false;
                // The clock spans -198 to -102 and the count -80 to 180, which leaves a gap of 22
                // and keeps the pair near the middle.
                Object* count = ui.Node("countDownText", timer, {0.5f, 0.0f}, {50, 62}, {260, 100});
                dialog->countDownText =
                    ui.Label(count, UiStyle::TextTitle, UiStyle::Cocoa, TextAlign::MiddleCenter, true);
                dialog->timerComponent = timer;

                dialog->backBtn = BuildRoundIconButton(ui, "backBtn", panel, {0.0f, 1.0f}, {70, -70}, 130,
                                                       "IconBack", UiStyle::Coral);
            }};
}

}  // namespace

void AssembleMiniGameEntryPoints(SceneAssembly& assembly) {
    Object* bar = assembly.Layer("BtnCanvas");
    // Without the bar there is nothing to attach to, and neither button is made.
    if (!bar) return;
    UiBuilder ui{assembly.scenes};

    // Both buttons stand 125 in from the right edge. Their centres are 210 apart, which leaves 40
    // between two faces of 170.
    Object* puzzle = EntryButton(ui, "PuzzleSceneBtn", bar, {-125, 640}, "IconPuzzle", UiStyle::Leaf);
    // EntryButton has already added the Button, so the lookup finds it on the same object.
    puzzle->AddComponent<PuzzleSceneBtn>()->btn = puzzle->GetComponent<platform::Button>();

    Object* match = EntryButton(ui, "ThreeMatchBtn", bar, {-125, 430}, "IconThreeMatch", UiStyle::Butter);
    auto* matchBtn = match->AddComponent<ThreeMatchBtn>();
    matchBtn->btn = match->GetComponent<platform::Button>();
    matchBtn->clockIcon = Badge(ui, "clockIcon", match, UiStyle::Sky);
    matchBtn->adIcon = Badge(ui, "adIcon", match, UiStyle::Butter);
    // The button keeps the template and instantiates it when tapped, so the dialog costs nothing
    // until then.
    matchBtn->threeMatchEventDialogTemplate = ThreeMatchEventDialogTemplate(assembly.scenes);
}

}  // namespace quill
