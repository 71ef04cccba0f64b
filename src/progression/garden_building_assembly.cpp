// Assembling the garden objects, their controller and the garden level button.
#include "progression/garden_building_assembly.h"

#include <string>

#include "assembly/scene_assembly.h"
#include "garden_ui/garden_camera.h"
#include "garden_ui/localized_text.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "platform/log/log.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/render/gltf_model.h"
#include "platform/render/particles.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "progression/garden_level.h"
#include "progression/garden_object_controller.h"
#include "progression/progression_ui.h"

namespace quill {
namespace {

using platform::Color;
using platform::Object;
using platform::SceneManager;

// Hearts bursting up round a new object for the length of the show.
platform::Template GardenHeartEffect(SceneManager& scenes) {
    // The sprite is loaded once, here, and the build lambda holds its own copy of the pointer, so
    // the image stays alive as long as the template does and each heart effect made from it uses
    // the same one.
    auto sprite = scenes.GetWorld().GetResources().LoadSprite("Images/EffectHeart");
    return {"HeartEffect", [sprite](Object& root) {
                auto* p = root.AddComponent<platform::ParticleSystem>();
                p->sprite = sprite;
                // The burst opens the show and the steady rate keeps it going: over the 5 s that
                // ActivateGardenObject waits after the reveal, that is 14 hearts at once and then
                // about 4 * 5 = 20 more.
                p->burstOnStart = 14;
                p->ratePerSecond = 4.0f;
                p->playOnStart = true;
                p->lifetime = 1.6f;
                p->speedMin = 0.4f;
                p->speedMax = 0.9f;
                p->spreadDegrees = 60.0f;
                p->gravity = {0, 0.1f, 0};
                // Start and end size are equal, as are the two colours below, so any change over a
                // heart's life comes from the sizeOverLife keys alone; the last key, 0 at 1.0,
                // lets it shrink away instead of popping out.
                p->startSize = 0.22f;
                p->endSize = 0.22f;
                p->sizeOverLife.keys = {{0.0f, 0.5f}, {0.15f, 1.0f}, {0.7f, 0.9f}, {1.0f, 0.0f}};
                p->startColor = Color::White();
                p->endColor = Color::White();
            }};
}

platform::Template GardenLevelDialogTemplate(SceneManager& scenes) {
    // The lambda runs at each Instantiate, so every opening builds a new dialog. It holds the
    // scene manager by reference, which therefore has to outlive every copy of this template.
    return {
        "GardenLevelDialog", [&scenes](Object& root) {
            UiBuilder ui{scenes};
            BuildDimmer(ui, root);
            // Added while its pointers are still null; levelText, slider and closeBtn are filled
            // in below and have to be set before OnFirstRun reads them, as it skips any that are
            // null.
            auto* dialog = root.AddComponent<GardenLevelDialog>();
            Object* panel = ui.Node("Panel", &root, {0.5f, 0.5f}, {0, 80}, {820, 560});
            ui.Sliced(panel, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56);
            Object* title = ui.Node("Title", panel, {0.5f, 1.0f}, {0, -110}, {700, 80});
            ui.Label(title, UiStyle::TextHeader, UiStyle::Cocoa, platform::TextAlign::MiddleCenter, true);
            // The title takes its words from a string key. levelText gets no key, because
            // GardenLevelDialog::OnFirstRun writes the number into it.
            title->AddComponent<LocalizedText>()->key = "GardenLevelTitle";
            Object* level = ui.Node("levelText", panel, {0.5f, 1.0f}, {0, -200}, {700, 80});
            dialog->levelText = ui.Label(level, UiStyle::TextTitle, UiStyle::LeafDeep,
                                         platform::TextAlign::MiddleCenter, true);
            dialog->slider = BuildLevelGauge(ui, panel, {0.5f, 1.0f}, {0, -290}, {640, UiStyle::GaugeHeight});
            dialog->closeBtn = BuildPillButton(ui, "closeBtn", panel,
                                               {.position = {0, 120}, .label = ButtonLabel::Key("Close")});
        }};
}

}  // namespace

void AssembleGardenBuilding(SceneAssembly& assembly) {
    SceneManager& scenes = assembly.scenes;
    auto* controller = scenes.CreateObject("GardenObjectController")->AddComponent<GardenObjectController>();
    controller->heartEffectTemplate = GardenHeartEffect(scenes);
    // Without this camera the show still runs: ActivateGardenCamera returns early and the object
    // is revealed without its own shot.
    if (Object* camera = scenes.FindObject("GardenCamera", true))
        controller->gardenCamera = camera->GetComponent<GardenCamera>();
    // The rabbit's home is kept clear of every object, so the show moves it there.
    controller->safePosition = scenes.FindObject("RabbitStartPosition_1", true);

    std::string error;
    auto asset = platform::LoadModel(platform::GeneratedModelPath("garden_objects"), &error);
    if (!asset) {
        // A failed load is not fatal. gardenObjects stays empty, so ObjectAt gives null for every
        // level and a show ends at once, while the button below is still built.
        platform::log::Error("Garden objects: {}; the garden does not grow", error);
    } else {
        Object* all = platform::InstantiateModel(scenes, *asset);
        // The order of the model's children is the unlocking order: child 0 becomes
        // gardenObjects[0] and shows from level 1, child 54 from level 55. Reordering them in the
        // model changes what each level reveals.
        for (const auto& child : all->Children()) {
            Object* object = child.get();
            auto* garden = object->AddComponent<GardenObject>();
            garden->center = object->FindChild("center");
            // The footprint node is only a measure for the obstacle: its local position and scale
            // become the box's centre and size, and its rotation is not carried over. Those values
            // are relative to the footprint's parent, so it has to sit directly under the object.
            if (Object* footprint = object->FindChild("footprint")) {
                auto* block = object->AddComponent<platform::NavObstacle>();
                block->shape = platform::NavObstacle::Shape::Box;
                block->center = footprint->GetTransform().LocalPosition();
                block->size = footprint->GetTransform().LocalScale();
            }
            // Everything starts hidden; the controller's OnFirstRun turns on those the current
            // level has reached.
            object->SetActive(false);
            controller->gardenObjects.push_back(garden);
        }
        // Most wait hidden for many levels: they wait packed for their upload.
        platform::PackWhileHidden(*all);
    }

    // Looked up last, so a scene without this row loses only the button and keeps the garden
    // assembled above.
    Object* row = assembly.Layer("LevelRow");
    if (!row) return;
    UiBuilder ui{scenes};
    const float d = 124.0f;
    Object* btnObject = ui.Node("GardenLevelBtn", row, {0.5f, 0.5f}, {-405, 0}, {d, d});
    ui.Picture(btnObject, "IconGarden", UiStyle::Leaf, d * 0.5f);
    auto* btn = btnObject->AddComponent<GardenLevelBtn>();
    btn->btn = btnObject->AddComponent<platform::Button>();
    btn->dialogTemplate = GardenLevelDialogTemplate(scenes);
}

}  // namespace quill
