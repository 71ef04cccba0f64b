// Buttons: clicks on release over the same button, listeners, and state tints.
#include "platform/ui/button.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/panel_group.h"
#include "platform/ui/ui_draw_list.h"
#include "ui_test_support.h"

namespace quill::platform {
namespace {

using quill::testing::UiEngine;

// Drives two buttons on a test canvas with simulated presses, moves and releases, given as canvas
// points that At converts for the input calls. ButtonScene builds the buttons on image objects 400
// units apart and counts the clicks of each through its own listeners. Those listeners capture the
// scene's address, so a scene must not be copied or moved. The tests check which gestures click,
// how listeners come and go, and how the state tints the image.
struct ButtonScene {
    UiEngine e;
    Button* ok;
    Button* other;
    int okClicks = 0, otherClicks = 0;
    ButtonScene() {
        ok = e.ImageRect("okBtn", nullptr, {0, 0}, {200, 100})->GetObject().AddComponent<Button>();
        other = e.ImageRect("otherBtn", nullptr, {0, 400}, {200, 100})->GetObject().AddComponent<Button>();
        ok->onClick.AddUnownedListener([this] { ++okClicks; });
        other->onClick.AddUnownedListener([this] { ++otherClicks; });
    }
};

struct GestureCase {
    const char* what;
    std::vector<glm::vec2> path;  // canvas points: press at the first, move through, release at the last
    int okClicks, otherClicks;
};

TEST(Button, ClicksOnlyOnReleaseOverTheButtonThatTookThePress) {
    const GestureCase cases[] = {
        {"tap", {{0, 0}, {0, 0}}, 1, 0},
        {"slide off and release outside", {{0, 0}, {0, -300}, {0, -300}}, 0, 0},
        {"slide onto another button", {{0, 0}, {0, 400}, {0, 400}}, 0, 0},
        {"press outside, release on it", {{0, -300}, {0, 0}, {0, 0}}, 0, 0},
        {"slide away and come back", {{0, 0}, {0, -300}, {10, 10}}, 1, 0},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonScene s;
        s.e.Press(s.e.At(c.path.front()));
        EXPECT_EQ(s.okClicks, 0);  // nothing on the press itself
        // Visits the points between press and release only. A two-point path such as the tap has
        // none, so it releases without any move.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) s.e.MoveTo(s.e.At(c.path[i]));
        s.e.Release(s.e.At(c.path.back()));
        EXPECT_EQ(s.okClicks, c.okClicks);
        EXPECT_EQ(s.otherClicks, c.otherClicks);
    }
}

TEST(Button, ListenersCanBeRemovedOneByOneOrAllAtOnce) {
    ButtonScene s;
    std::vector<std::string> heard;
    int first = s.ok->onClick.AddUnownedListener([&] { heard.push_back("first"); });
    s.ok->onClick.AddUnownedListener([&] { heard.push_back("second"); });
    int once = 0;
    // The id exists only once this call returns, so the lambda captures the variable by reference
    // and reads it when the click runs.
    once = s.ok->onClick.AddUnownedListener([&] {
        heard.push_back("once");
        s.ok->onClick.RemoveListener(once);  // removing itself while the click runs
    });
    s.e.Tap(s.e.At({0, 0}));
    // Listeners run in the order they were added, and a listener that removes itself still
    // finishes its own call.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "once"}));
    s.ok->onClick.RemoveListener(first);
    s.e.Tap(s.e.At({0, 0}));
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "once", "second"}));
    EXPECT_EQ(s.okClicks, 2);
    // Also removes the counting listener added by the scene, so okClicks stays at 2 after the next
    // tap.
    s.ok->onClick.RemoveAllListeners();
    s.e.Tap(s.e.At({0, 0}));
    EXPECT_EQ(s.ok->onClick.ListenerCount(), 0u);
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(s.okClicks, 2);
}

TEST(Button, TintsItsImageByState) {
    ButtonScene s;
    Image* image = s.ok->TargetGraphic();
    image->color = Color::Hex(0x80C0FF);
    s.e.Step();
    EXPECT_EQ(image->StateTint(), s.ok->colors.normalColor);

    s.e.Press(s.e.At({0, 0}));
    EXPECT_EQ(image->StateTint(), s.ok->colors.pressedColor);
    s.e.MoveTo(s.e.At({0, -300}));  // held, but off the button
    EXPECT_EQ(image->StateTint(), s.ok->colors.normalColor);
    // Ends the held press before the button is disabled, so the next checks start without one.
    s.e.Release(s.e.At({0, -300}));

    s.ok->interactable = false;
    s.e.Step();
    EXPECT_EQ(image->StateTint(), s.ok->colors.disabledColor);
    UiDrawList list;
    BuildUiDrawList(s.e.world, list, nullptr);
    ASSERT_EQ(list.items.size(), 2u);
    // The tint multiplies the image's own colour when the draw list is built; the image's colour
    // field itself keeps its value.
    EXPECT_EQ(list.items[0].image.color, Color::Hex(0x80C0FF) * s.ok->colors.disabledColor);
    s.e.Tap(s.e.At({0, 0}));
    // Neither a tap nor a direct Click call reaches the listeners while the button is disabled.
    s.ok->Click();
    EXPECT_EQ(s.okClicks, 0);

    // A panel group above that is not interactable disables it the same way.
    s.ok->interactable = true;
    s.e.root->AddComponent<PanelGroup>()->interactable = false;
    s.e.Step();
    EXPECT_EQ(image->StateTint(), s.ok->colors.disabledColor);
    // The button's own flag is true again here, so the result comes from the group on the root
    // alone.
    EXPECT_FALSE(s.ok->IsInteractable());
}

}  // namespace
}  // namespace quill::platform
