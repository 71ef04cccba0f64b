// Assembling the shared dialogs, the spinner, the cover and the sky.
#include "garden_ui/dialogs_assembly.h"

#include "assembly/scene_assembly.h"
#include "garden_ui/dialog_canvas.h"
#include "garden_ui/dialog_templates.h"
#include "garden_ui/localized_text.h"
#include "garden_ui/scene_change_loading.h"
#include "garden_ui/sky_back_controller.h"
#include "garden_ui/spinner_canvas.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/rect_transform.h"

namespace quill {

using platform::Color;
using platform::Object;

// Builds separate interface layers, each function adding its own root canvas to the scene it is
// given. The number passed to CanvasRoot stacks them: sky at -100, dialogs at 50, spinner at 60,
// cover at 100, so a changed value has to be checked against the others. Parents are created
// before their children, and a controller that drives children gets their pointers here. The
// functions do not call one another, so a scene can take just the ones it needs.
void AssembleSharedDialogs(SceneAssembly& assembly) {
    platform::SceneManager& scenes = assembly.scenes;
    platform::Resources& resources = scenes.GetWorld().GetResources();
    // Only registers the templates: no dialog object is made here.
    resources.RegisterTemplate(ItemDialogTemplate(scenes));
    resources.RegisterTemplate(ErrorDialogTemplate(scenes));

    UiBuilder ui{scenes};
    // Above the dialogs it waits for, below the scene cover.
    Object* canvas = ui.CanvasRoot("SpinnerCanvas", 60);
    Object* spinner = scenes.CreateObject("Spinner", canvas);
    BuildDimmer(ui, *spinner);
    Object* icon = ui.Node("SpinnerIcon", spinner, {0.5f, 0.5f}, {0, 60}, {220, 220});
    ui.Picture(icon, "Spinner", UiStyle::Cream, 110)->raycastTarget = false;
    auto* cancelBtn =
        BuildPillButton(ui, "forceCancelBtn", spinner,
                        {.anchor = {0.5f, 0.5f}, .position = {0, -260}, .label = ButtonLabel::Key("Cancel")});
    auto* spinnerCanvas = canvas->AddComponent<SpinnerCanvas>();
    spinnerCanvas->forceCancelBtn = cancelBtn;
    spinnerCanvas->spinnerIcon = icon;
}

void AssembleDialogCanvas(SceneAssembly& assembly) {
    UiBuilder ui{assembly.scenes};
    ui.CanvasRoot("DialogCanvas", 50)->AddComponent<DialogCanvas>();
}

void AssembleSceneChangeLoading(SceneAssembly& assembly) {
    UiBuilder ui{assembly.scenes};
    Object* canvas = ui.CanvasRoot("SceneChangeLoading", 100);
    canvas->AddComponent<platform::PanelGroup>();
    Object* cover = assembly.scenes.CreateObject("Cover", canvas);
    cover->AddComponent<platform::RectTransform>()->Stretch();
    ui.Picture(cover, nullptr, UiStyle::Cream, 0);
    // Just the cover starts inactive; the canvas stays active, and with it the SceneChangeLoading
    // component added next.
    cover->SetActive(false);
    canvas->AddComponent<SceneChangeLoading>();
}

void AssembleSkyBack(SceneAssembly& assembly) {
    UiBuilder ui{assembly.scenes};
    // Behind every other canvas of the scene.
    Object* canvas = ui.CanvasRoot("SkyBack", -100);
    // Returns the image so that the caller can hand it to the controller; the fallback colour goes
    // along with the sprite name.
    auto layer = [&](const char* name, const char* sprite, Color fallback) {
        Object* o = assembly.scenes.CreateObject(name, canvas);
        o->AddComponent<platform::RectTransform>()->Stretch();
        platform::Image* image = ui.Picture(o, sprite, fallback, 0);
        // Each layer stretches over the whole canvas, so as a raycast target it could take taps
        // anywhere on the screen.
        image->raycastTarget = false;
        return image;
    };
    // Back to front: night, twilight, day.
    auto* sky = canvas->AddComponent<SkyBackController>();
    // The order of these three calls sets the stacking, so keep it when adding a layer.
    sky->nightImage = layer("nightImage", "SkyNight", Color::Hex(0x27305E));
    sky->twilightImage = layer("twilightImage", "SkyTwilight", Color::Hex(0xF0A07A));
    sky->daytimeImage = layer("daytimeImage", "SkyDaytime", UiStyle::Sky);
}

}  // namespace quill
