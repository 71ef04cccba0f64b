// Assembling the start-up cover and the update alert.
#include "services/version_check_assembly.h"

#include "assembly/scene_assembly.h"
#include "garden_ui/localized_text.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/rect_transform.h"
#include "services/my_remote_config.h"
#include "services/update_alert_ui.h"
#include "services/version_check_loading.h"

namespace quill {

using platform::Object;
using platform::TextAlign;

namespace {

// The label holds a key, not finished text: `key` goes to the LocalizedText added beside the
// label, so callers pass names such as "GameTitle" and no wording is written here.
Object* Text(UiBuilder& ui, const char* name, Object* parent, glm::vec2 anchor, glm::vec2 position,
             glm::vec2 size, float textSize, platform::Color color, bool bold, const char* key) {
    Object* o = ui.Node(name, parent, anchor, position, size);
    ui.Label(o, textSize, color, TextAlign::MiddleCenter, bold);
    o->AddComponent<LocalizedText>()->key = key;
    return o;
}

// The canvas root carries the component and the "Cover" child carries everything visible.
// VersionCheckLoading switches on its object's child 0, so the cover has to stay the first child
// of this canvas.
void BuildCover(UiBuilder& ui) {
    // Above every canvas of the garden: until it has faded, no tap reaches the game.
    Object* canvas = ui.CanvasRoot("VersionCheckLoading", 110);
    // The group sits on the canvas root because that is the object CheckVersion() hands to the
    // fader, so cover, title and spinner go as one.
    canvas->AddComponent<platform::PanelGroup>();
    Object* cover = ui.scenes.CreateObject("Cover", canvas);
    cover->AddComponent<platform::RectTransform>()->Stretch();
    ui.Picture(cover, nullptr, UiStyle::Cream, 0);
    Text(ui, "Title", cover, {0.5f, 0.5f}, {0, 260}, {900, 120}, UiStyle::TextTitle, UiStyle::Cocoa, true,
         "GameTitle");
    Object* icon = ui.Node("SpinnerIcon", cover, {0.5f, 0.5f}, {0, 0}, {200, 200});
    // The spinner is only decoration, so it is taken out of hit testing; the full-size cover
    // behind it is still there to take the tap.
    ui.Picture(icon, "Spinner", UiStyle::Coral, 100)->raycastTarget = false;
    Text(ui, "Message", cover, {0.5f, 0.5f}, {0, -210}, {900, 80}, UiStyle::TextBody, UiStyle::CocoaSoft,
         false, "Loading");
    // Built inactive; OnSingletonCreate() switches it on.
    cover->SetActive(false);
    auto* loading = canvas->AddComponent<VersionCheckLoading>();
    loading->spinnerIcon = icon;
}

// Order 120 against the cover's 110 puts the alert in front, so its button can be reached while
// the cover stays. The panel is created first because UpdateAlertUI expects it as the first child.
void BuildAlert(UiBuilder& ui) {
    Object* canvas = ui.CanvasRoot("UpdateAlertUI", 120);
    Object* alert = ui.scenes.CreateObject("Panel", canvas);
    BuildDimmer(ui, *alert);
    Object* dialog = ui.Node("Dialog", alert, {0.5f, 0.5f}, {0, 0}, {900, 720});
    ui.Sliced(dialog, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56);
    Text(ui, "Title", dialog, {0.5f, 1.0f}, {0, -150}, {780, 90}, UiStyle::TextHeader, UiStyle::Cocoa, true,
         "UpdateAlertTitle");
    Text(ui, "Message", dialog, {0.5f, 1.0f}, {0, -330}, {760, 220}, UiStyle::TextBody, UiStyle::Cocoa, false,
         "UpdateAlertMessage");
    // Added to the canvas rather than to the panel, so hiding the panel does not switch off the
    // component that has to show it.
    auto* alertUi = canvas->AddComponent<UpdateAlertUI>();
    alertUi->linkBtn = BuildPillButton(ui, "linkBtn", dialog,
                                       {.position = {0, 150}, .label = ButtonLabel::Key("UpdateAlertLink")});
}

}  // namespace

void AssembleVersionCheck(SceneAssembly& assembly) {
    UiBuilder ui{assembly.scenes};
    BuildCover(ui);
    BuildAlert(ui);
    // Last: its fetch's answer finds the cover already there.
    assembly.scenes.CreateObject("MyRemoteConfig")->AddComponent<MyRemoteConfig>();
}

}  // namespace quill
