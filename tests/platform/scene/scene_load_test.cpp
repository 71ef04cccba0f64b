// Scene loads asked for while a frame runs (from a routine, a button, a tween's callback) wait for the end of
// the frame, so the code that asked never runs on in a freed scene.
#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "platform/routine/routine.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_test_support.h"

namespace quill::platform {
namespace {

// Reads its own fields after asking for the load, as a newcomer's scene changer would.
class Changer : public Component {
public:
    std::string next = "Next";
    int afterLoad = 0;
    bool loadAccepted = false;
    Routine ChangeSoon() {
        co_await Wait::Frame();
        loadAccepted = GetObject().Manager().LoadSceneNow(next);
        ++afterLoad;  // freed here if the load ran at once
    }
    void Change() {
        loadAccepted = GetObject().Manager().LoadSceneNow(next);
        ++afterLoad;
    }
};

TEST(SceneLoads, AskedFromARoutineTheyWaitForTheEndOfTheFrame) {
    quill::testing::Engine e;
    e.Scenes().RegisterScene("Next", [](Scene&) {});
    e.Scenes().RegisterScene("First", [&](Scene&) {
        auto* c = e.Create("changer")->AddComponent<Changer>();
        c->StartRoutine(c->ChangeSoon());
    });
    ASSERT_TRUE(e.Scenes().LoadSceneNow("First"));
    e.Step(1);  // the routine asks, runs on to its end, and the scene changes at the end of the frame
    EXPECT_EQ(e.Scenes().ActiveScene()->Name(), "Next");
    EXPECT_EQ(e.Scenes().FindObject("changer"), nullptr);
}

TEST(SceneLoads, AskedFromAClickTheyWaitForTheEndOfTheFrame) {
    quill::testing::UiEngine e;
    e.Scenes().RegisterScene("Next", [](Scene&) {});
    Changer* changer = e.Create("changer")->AddComponent<Changer>();
    Button* button =
        e.ImageRect("changeBtn", nullptr, {0, 0}, {200, 100})->GetObject().AddComponent<Button>();
    button->onClick.AddListener(*changer, [changer] { changer->Change(); });
    e.Tap(e.At({0, 0}));  // the button, its listener list and the changer go with the scene
    EXPECT_EQ(e.Scenes().ActiveScene()->Name(), "Next");
    EXPECT_EQ(e.Scenes().FindObject("changer"), nullptr);
    EXPECT_EQ(e.Scenes().FindObject("changeBtn"), nullptr);
}

}  // namespace
}  // namespace quill::platform
