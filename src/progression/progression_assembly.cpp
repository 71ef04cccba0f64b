// Assembling progression's objects.
#include "progression/progression_assembly.h"

#include "assembly/scene_assembly.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progression/item_manager.h"
#include "progression/level.h"
#include "progression/level_ui.h"
#include "progression/level_up_btn.h"
#include "progression/love_point.h"
#include "progression/point_get_animation_controller.h"
#include "progression/progression_ui.h"

namespace quill {
namespace {

using platform::Color;
using platform::Object;

// One flying heart or piece: a small picture, set by each animation.
platform::Template PointTemplate(platform::SceneManager& scenes) {
    // The lambda holds a reference to the scene manager, not a copy, so the template must not be
    // used after that manager is gone.
    return {"Point", [&scenes](Object& root) {
                UiBuilder ui{scenes};
                auto* rect = root.AddComponent<platform::RectTransform>();
                rect->sizeDelta = {72, 72};
                ui.Picture(&root, nullptr, UiStyle::Rose, 36)->raycastTarget = false;
            }};
}

}  // namespace

void AssembleLevelUI(SceneAssembly& assembly) {
    Object* header = assembly.Layer("HeaderCanvas");
    Object* label = assembly.Layer("levelText");
    Object* row = assembly.Layer("LevelRow");
    Object* command = assembly.Layer("CommandCanvas");
    // All four layers are checked before anything is made: with one missing nothing is added,
    // rather than a LevelUI with half its pointers set.
    if (!header || !label || !row || !command) return;
    UiBuilder ui{assembly.scenes};
    auto* levelUi = header->AddComponent<LevelUI>();
    // The text component is looked up, not added, so the layer must already carry it when this
    // runs.
    levelUi->levelText = label->GetComponent<platform::TextLabel>();
    // Positions count from the row's middle. With centred pivots the gauge covers -70 ± 260, so
    // -330 to 190, the percent text 268 ± 75, so 193 to 343, and the button 405 ± 62, so 343 to
    // 467. Widening one means moving its neighbours.
    levelUi->slider = BuildLevelGauge(ui, row, {0.5f, 0.5f}, {-70, 0}, {520, UiStyle::GaugeHeight});
    Object* goal = ui.Node("animGoalPosition", &levelUi->slider->GetObject(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    levelUi->animGoalPosition = goal;
    Object* percent = ui.Node("percentText", row, {0.5f, 0.5f}, {268, 0}, {150, 70});
    levelUi->percentText =
        ui.Label(percent, UiStyle::TextCaption, UiStyle::CocoaSoft, platform::TextAlign::MiddleCenter, true);
    levelUi->heartSprite = assembly.scenes.GetWorld().GetResources().LoadSprite("Images/HeartIcon");

    // The level-up button: its glow and notice show only while it is lit.
    const float d = 124.0f;
    Object* levelUp = ui.Node("LevelUpBtn", row, {0.5f, 0.5f}, {405, 0}, {d, d});
    Object* glow = ui.Node("bg", levelUp, {0.5f, 0.5f}, {0, 0}, {d * 1.5f, d * 1.5f});
    platform::Image* glowImage = ui.Picture(glow, "RoundButtonGlow", UiStyle::Butter, d * 0.75f);
    glowImage->color = UiStyle::Butter;
    // The glow is 186 wide against the button's 124, so as a raycast target it would take taps up
    // to 31 units outside the button.
    glowImage->raycastTarget = false;
    Object* face = ui.Node("Icon", levelUp, {0.5f, 0.5f}, {0, 0}, {d, d});
    platform::Image* icon = ui.Picture(face, "IconLevelUp", UiStyle::Rose, d * 0.5f);
    auto* button = levelUp->AddComponent<platform::Button>();
    button->targetGraphic = icon;
    // White leaves the picture untinted, so the icon keeps its own colours while the button is
    // disabled.
    button->colors.disabledColor = Color::White();
    Object* notice = ui.Node("notice", levelUp, {1.0f, 1.0f}, {-8, -8}, {54, 54});
    platform::Image* noticeImage = ui.Picture(notice, "StarIcon", UiStyle::Butter, 27);
    noticeImage->raycastTarget = false;
    // LevelUpBtn sits on the same object as the Button and gets the glow and the star as images,
    // the parts it has to show and hide.
    auto* levelUpBtn = levelUp->AddComponent<LevelUpBtn>();
    levelUpBtn->btn = button;
    levelUpBtn->bg = glowImage;
    levelUpBtn->notice = noticeImage;

    Object* pool = assembly.scenes.CreateObject("PointGetAnimationController", command);
    pool->AddComponent<platform::RectTransform>()->Stretch();
    pool->AddComponent<PointGetAnimationController>()->pointTemplate = PointTemplate(assembly.scenes);
}

// Makes a new ItemManager without looking for an existing one; the mini-game scenes test
// ItemManager::TryInst() before they call it. Both callers run AssembleSurvivingObjects first.
void AssembleItemManager(SceneAssembly& assembly) {
    assembly.scenes.CreateObject("ItemManager", assembly.Layer("NonDestroyedObjects"))
        ->AddComponent<ItemManager>();
}

void AssembleLovePoint(SceneAssembly& assembly) {
    assembly.scenes.CreateObject("LovePoint", assembly.Layer("Condition"))->AddComponent<LovePoint>();
}

void AssembleLevel(SceneAssembly& assembly) {
    assembly.scenes.CreateObject("Level", assembly.Layer("Condition"))->AddComponent<Level>();
}

}  // namespace quill
