// Laying out the shared dialogs in the 1080 x 1920 reference canvas.
#include "garden_ui/dialog_templates.h"

#include "garden_ui/error_dialog.h"
#include "garden_ui/item_dialog.h"
#include "garden_ui/localized_text.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace quill {
namespace {

using platform::Object;
using platform::TextAlign;

// The pill button at the bottom centre of a dialog's panel.
platform::Button* CloseButton(UiBuilder& ui, Object* panel) {
    return BuildPillButton(ui, "closeBtn", panel, {.position = {0, 130}, .label = ButtonLabel::Key("Close")});
}

}  // namespace

platform::Template ItemDialogTemplate(platform::SceneManager& scenes) {
    return {ItemDialog::ItemDialogName, [&scenes](Object& root) {
                UiBuilder ui{scenes};
                // The screen takes taps from the start but dims only with the panel: through a delayed
                // show the player still sees what earned the reward (the burst box, the finished picture).
                root.AddComponent<platform::RectTransform>()->Stretch();
                ui.Picture(&root, nullptr, UiStyle::Dim.WithAlpha(0.0f), 0);
                auto* dialog = root.AddComponent<ItemDialog>();
                Object* shown = scenes.CreateObject("dialog", &root);
                BuildDimmer(ui, *shown);
                Object* panel = ui.Node("Panel", shown, {0.5f, 0.5f}, {0, 40}, {760, 820});
                ui.Sliced(panel, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56);
                Object* image = ui.Node("itemImage", panel, {0.5f, 1.0f}, {0, -300}, {400, 400});
                dialog->itemImage = ui.Picture(image, "PieceGift", UiStyle::Peach, 60);
                dialog->itemImage->raycastTarget = false;
                Object* title = ui.Node("itemTitle", panel, {0.5f, 1.0f}, {0, -560}, {660, 90});
                dialog->itemTitle =
                    ui.Label(title, UiStyle::TextHeader, UiStyle::Cocoa, TextAlign::MiddleCenter, true);
                dialog->closeBtn = CloseButton(ui, panel);
                dialog->dialog = shown;
            }};
}

platform::Template ErrorDialogTemplate(platform::SceneManager& scenes) {
    return {ErrorDialog::ErrorDialogName, [&scenes](Object& root) {
                UiBuilder ui{scenes};
                BuildDimmer(ui, root);
                auto* dialog = root.AddComponent<ErrorDialog>();
                Object* panel = ui.Node("Panel", &root, {0.5f, 0.5f}, {0, 0}, {900, 560});
                ui.Sliced(panel, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56);
                Object* text = ui.Node("Message", panel, {0.5f, 1.0f}, {0, -190}, {780, 240});
                ui.Label(text, UiStyle::TextBody, UiStyle::Cocoa, TextAlign::MiddleCenter);
                text->AddComponent<LocalizedText>()->key = "AdLoadError";
                dialog->closeBtn = CloseButton(ui, panel);
            }};
}

}  // namespace quill
