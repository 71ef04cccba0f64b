// Finding named widgets on screen, and scripts tapping and typing into them through the frame driver.
#include "platform/ui/ui_locator.h"

#include <gtest/gtest.h>

#include "platform/app/automation.h"
#include "platform/app/frame_driver.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_label.h"
#include "ui_test_support.h"

namespace quill::platform {
namespace {

using quill::testing::UiEngine;

// Looks up objects by name and compares the window position found, or its absence, with the
// expected one, then drives a small scene through the script target that taps and types by name.
// Widgets are expected at the centre of their rects and 3D objects at the centre of their
// colliders, in window pixels with y down. ScriptedUi uses a full frame driver in place of the
// bare engine, because the script target works through one.
void ExpectAt(const std::optional<glm::vec2>& at, glm::vec2 expected) {
    // Guards the dereferences below. It leaves only this helper, so the calling test carries on
    // with its next check.
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, expected.x, 1e-3f);
    EXPECT_NEAR(at->y, expected.y, 1e-3f);
}

TEST(LocateUiObject, FindsTheFirstActiveOnScreenObjectOfThatName) {
    UiEngine e;
    // The canvas scale is 0.5 in this 540 x 960 window: 270 + 100 * 0.5 is 320 and 480 - 200 * 0.5
    // is 380.
    e.ImageRect("closeBtn", nullptr, {100, 200}, {80, 80});
    // The first of this name is inactive and must be skipped; of the two active ones the earlier
    // wins, at 270 + 150 = 420.
    e.ImageRect("dupBtn", nullptr, {-300, 0}, {80, 80})->GetObject().SetActive(false);
    e.ImageRect("dupBtn", nullptr, {300, 0}, {80, 80});
    e.ImageRect("dupBtn", nullptr, {0, -300}, {80, 80});
    // Active, but 2500 pixels above the centre and so outside the window.
    e.ImageRect("farBtn", nullptr, {0, 5000}, {80, 80});
    e.Create("worldThing");

    ExpectAt(LocateUiObject(e.world, "closeBtn"), {320, 380});
    ExpectAt(LocateUiObject(e.world, "dupBtn"), {420, 480});
    EXPECT_FALSE(LocateUiObject(e.world, "farBtn"));
    EXPECT_FALSE(LocateUiObject(e.world, "worldThing"));
    EXPECT_FALSE(LocateUiObject(e.world, "nothing"));
    // Hiding the canvas hides the widgets under it, though closeBtn itself stays switched on.
    e.canvas->GetObject().SetActive(false);
    EXPECT_FALSE(LocateUiObject(e.world, "closeBtn"));
}

TEST(LocateUiObject, FindsA3DObjectWhereTheMainCameraSeesItsCollider) {
    UiEngine e;
    Object* cam = e.Create("MainCamera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    // Lifts the box centre one unit above the origin, so an object at y -1 has its collider level
    // with the camera. The collider is returned so that a caller can disable it.
    auto place = [&](const char* name, glm::vec3 at) {
        Object* o = e.Create(name);
        o->GetTransform().SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->center = {0.0f, 1.0f, 0.0f};
        return box;
    };
    place("ahead", {0.0f, -1.0f, 5.0f});
    place("behind", {0.0f, -1.0f, -5.0f});
    place("aside", {50.0f, -1.0f, 5.0f});
    // Same place as "ahead", so being disabled is the one reason not to find it.
    BoxCollider* off = place("switchedOff", {0.0f, -1.0f, 5.0f});
    off->SetEnabled(false);
    e.Create("noCollider");
    const auto& d = e.world.Display();
    // The box's centre, not the object's origin, lies straight ahead: the window's middle.
    ExpectAt(LocateUiObject(e.world, "ahead"), {d.windowWidth * 0.5f, d.windowHeight * 0.5f});
    EXPECT_FALSE(LocateUiObject(e.world, "behind"));
    EXPECT_FALSE(LocateUiObject(e.world, "aside"));
    EXPECT_FALSE(LocateUiObject(e.world, "switchedOff"));
    EXPECT_FALSE(LocateUiObject(e.world, "noCollider"));
}

TEST(LocateUiObject, SkipsWidgetsScrolledOutOfTheirViewport) {
    UiEngine e;
    Object* view = &e.ImageRect("view", nullptr, {0, 0}, {400, 200})->GetObject();
    auto* scroll = view->AddComponent<ScrollView>();
    // The strip spans x -200 to 1000, starting flush with the viewport's left edge at -200.
    Object* strip = e.Rect("content", view, {400, 0}, {1200, 200});
    scroll->content = strip;
    e.ImageRect("giftBtn", strip, {400, 0}, {100, 100});
    EXPECT_FALSE(LocateUiObject(e.world, "giftBtn"));  // at x 800: right of the viewport
    // The strip can travel 1200 - 400 = 800 units. At the far end the button moves from 800 to 0,
    // the middle of the window, and is found without a frame in between.
    scroll->SetHorizontalNormalizedPosition(1.0f);
    ExpectAt(LocateUiObject(e.world, "giftBtn"), {270, 480});
}

// A tiny scene for the script target: a button and a name field.
struct ScriptedUi {
    int clicks = 0;
    InputField* field = nullptr;
    // Declared last and so destroyed first, while the counter its listeners write to still exists.
    std::unique_ptr<FrameDriver> driver;

    ScriptedUi() {
        DriverOptions options;
        options.clockStart = 1'800'000'000;
        // The scene must be registered before Start names it. Until the inner builder runs, field
        // stays null.
        driver = std::make_unique<FrameDriver>(options, [this](SceneManager& scenes) {
            scenes.RegisterScene("Form", [this, &scenes](Scene&) {
                Object* root = scenes.CreateObject("Canvas");
                root->AddComponent<Canvas>();
                Object* ok = scenes.CreateObject("registerBtn", root);
                ok->AddComponent<RectTransform>()->anchoredPosition = {0, -400};
                ok->AddComponent<Image>();
                ok->AddComponent<Button>()->onClick.AddUnownedListener([this] { ++clicks; });
                Object* box = scenes.CreateObject("NameInput", root);
                box->AddComponent<RectTransform>()->sizeDelta = {600, 100};
                box->AddComponent<Image>();
                field = box->AddComponent<InputField>();
                field->characterLimit = 10;
            });
        });
        driver->Start("Form");
    }
};

TEST(GameScriptTarget, TapsNamedWidgetsAndTypesIntoTheFirstField) {
    ScriptedUi ui;
    GameScriptTarget target(*ui.driver, nullptr);
    EXPECT_TRUE(target.TapObject("registerBtn"));
    // Checked with no extra step, so TapObject has to run the frames of the tap itself.
    EXPECT_EQ(ui.clicks, 1);
    EXPECT_FALSE(target.TapObject("missingBtn"));
    // No tap comes first: Type has to give the field the focus on its own.
    EXPECT_TRUE(target.Type("もも"));
    EXPECT_TRUE(ui.field->IsFocused());
    EXPECT_TRUE(target.Type("Zoë and more"));
    // Two characters are there already, so the limit of ten leaves room for eight: "Zoë and " with
    // its trailing space.
    EXPECT_EQ(ui.field->Text(), "ももZoë and ");
}

}  // namespace
}  // namespace quill::platform
