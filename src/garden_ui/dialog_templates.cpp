// Laying out the shared dialogs in the 1080 x 1920 reference canvas.
#include "garden_ui/dialog_templates.h"

#include "garden_ui/error_dialog.h"
#include "garden_ui/item_dialog.h"
#include "garden_ui/localized_text.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace quill {
namespace {

using platform::Color;
using platform::Object;
using platform::TextAlign;

// The pill button with a localized label, anchored at the bottom centre of `panel`.
platform::Button* PillButton(UiBuilder& ui, const char* name, Object* panel, float y, const char* key) {
    return BuildPillButton(ui, name, panel, {0.5f, 0.0f}, {0, y}, key);
}

// A screen-wide dimmer that takes every tap, so nothing behind a dialog reacts.
void Dimmer(UiBuilder& ui, Object& root) {
    root.AddComponent<platform::RectTransform>()->Stretch();
    ui.Picture(&root, nullptr, UiStyle::Dim, 0);
}

}  // namespace

platform::Template ItemDialogTemplate(platform::SceneManager& scenes) {
    return {ItemDialog::ItemDialogName, [&scenes](Object& root) {
                UiBuilder ui{scenes};
                Dimmer(ui, root);
                auto* dialog = root.AddComponent<ItemDialog>();
                Object* panel = ui.Node("dialog", &root, {0.5f, 0.5f}, {0, 40}, {760, 820});
                ui.Sliced(panel, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56);
                Object* image = ui.Node("itemImage", panel, {0.5f, 1.0f}, {0, -300}, {400, 400});
                dialog->itemImage = ui.Picture(image, "PieceGift", UiStyle::Peach, 60);
                dialog->itemImage->raycastTarget = false;
                Object* title = ui.Node("itemTitle", panel, {0.5f, 1.0f}, {0, -560}, {660, 90});
                dialog->itemTitle =
                    ui.Label(title, UiStyle::TextHeader, UiStyle::Cocoa, TextAlign::MiddleCenter, true);
                dialog->closeBtn = PillButton(ui, "closeBtn", panel, 130, "Close");
                dialog->dialog = panel;
            }};
}

platform::Template ErrorDialogTemplate(platform::SceneManager& scenes) {
    return {ErrorDialog::ErrorDialogName, [&scenes](Object& root) {
                UiBuilder ui{scenes};
                Dimmer(ui, root);
                auto* dialog = root.AddComponent<ErrorDialog>();
                Object* panel = ui.Node("Panel", &root, {0.5f, 0.5f}, {0, 0}, {900, 560});
                ui.Sliced(panel, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56);
                Object* text = ui.Node("Message", panel, {0.5f, 1.0f}, {0, -190}, {780, 240});
                ui.Label(text, UiStyle::TextBody, UiStyle::Cocoa, TextAlign::MiddleCenter);
                text->AddComponent<LocalizedText>()->key = "AdLoadError";
                dialog->closeBtn = PillButton(ui, "closeBtn", panel, 130, "Close");
            }};
}

}  // namespace quill
