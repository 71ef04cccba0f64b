// Pointer routing: which widget takes a press, what game code and colliders still see.
#include "platform/ui/ui_event_system.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/collider_pointer_system.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/rect_mask.h"
#include "ui_test_support.h"

namespace quill::platform {
namespace {

using quill::testing::UiEngine;

// Presses on overlapping buttons and checks who receives the click, what the event system reports
// during that frame, and what frame hooks and colliders see of the same press. Overlap supplies
// the two counted buttons; tests then alter it, add probes or put a wall behind it. A gesture
// helper runs one frame per step, so flags that last a single frame must be read right after the
// press.
struct Overlap {
    UiEngine e;
    Object* a;
    Object* b;
    int clicksA = 0, clicksB = 0;

    // Two buttons on the same spot; b is drawn later, so it is on top.
    Overlap() {
        a = &e.ImageRect("a", nullptr, {0, 0}, {300, 300})->GetObject();
        b = &e.ImageRect("b", nullptr, {0, 0}, {200, 200})->GetObject();
        a->AddComponent<Button>()->onClick.AddUnownedListener([this] { ++clicksA; });
        b->AddComponent<Button>()->onClick.AddUnownedListener([this] { ++clicksB; });
    }
};

// setup changes a fresh Overlap before the press. Clicks of 0 and 0 with onUi true mean that
// something took the press without acting on it, as a disabled button does.
struct HitCase {
    const char* what;
    std::function<void(Overlap&)> setup;
    int clicksA, clicksB;
    bool onUi;
};

TEST(UiEventSystem, TheTopMostTargetThatBlocksThePointerTakesThePress) {
    const HitCase cases[] = {
        {"top-most wins", [](Overlap&) {}, 0, 1, true},
        {"raycast target off passes through",
         [](Overlap& o) { o.b->GetComponent<Image>()->raycastTarget = false; }, 1, 0, true},
        {"group not blocking passes through",
         [](Overlap& o) { o.b->AddComponent<PanelGroup>()->blocksPointer = false; }, 1, 0, true},
        {"group not interactable still blocks",
         [](Overlap& o) { o.b->AddComponent<PanelGroup>()->interactable = false; }, 0, 0, true},
        {"disabled button still blocks",
         [](Overlap& o) { o.b->GetComponent<Button>()->interactable = false; }, 0, 0, true},
        {"inactive object is not there", [](Overlap& o) { o.b->SetActive(false); }, 1, 0, true},
        {"lower canvas draws beneath",
         [](Overlap& o) {
             // b moves to a canvas with a lower order than the default one, so a is now on top
             // although b was created later.
             Object* low = o.e.Create("LowCanvas");
             low->AddComponent<Canvas>()->sortingOrder = -1;
             o.b->SetParent(low);
         },
         1, 0, true},
        {"nothing under the pointer",
         [](Overlap& o) {
             o.a->SetActive(false);
             o.b->SetActive(false);
         },
         0, 0, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        Overlap o;
        c.setup(o);
        o.e.Press(o.e.At({0, 0}));
        // Read between press and release, since the flag covers only the frame of the press.
        EXPECT_EQ(UiEventSystem::Of(o.e.world).PressedOnUiThisFrame(), c.onUi);
        EXPECT_EQ(UiEventSystem::Of(o.e.world).PointerOverUi(), c.onUi);
        o.e.Release(o.e.At({0, 0}));
        EXPECT_EQ(o.clicksA, c.clicksA);
        EXPECT_EQ(o.clicksB, c.clicksB);
        // The release ran another frame, which clears the flag even when the press was on a
        // widget.
        EXPECT_FALSE(UiEventSystem::Of(o.e.world).PressedOnUiThisFrame());
    }
}

TEST(UiEventSystem, MaskedOutPartsOfAWidgetAreNotHit) {
    Overlap o;
    Object* window = o.e.Rect("window", nullptr, {0, 0}, {100, 100});
    window->AddComponent<RectMask>();
    o.b->SetParent(window, false);
    // The mask ends at x 50, b at 100 and a at 150, so x 80 falls through b's hidden part to a.
    o.e.Tap(o.e.At({80, 0}));  // on b's rect, outside the mask
    EXPECT_EQ(o.clicksB, 0);
    EXPECT_EQ(o.clicksA, 1);
    o.e.Tap(o.e.At({0, 0}));
    EXPECT_EQ(o.clicksB, 1);
}

// Records what game code sees in its frame hook.
class PressProbe : public Component {
public:
    bool inputDown = false, uiDown = false;

protected:
    // Stores the flags while the frame runs; a test reads them from the probe after Press returns.
    void OnFrame() override {
        inputDown = GetWorld().GetInput().GetMouseButtonDown();
        uiDown = UiEventSystem::Of(GetWorld()).PressedOnUiThisFrame();
    }
};

TEST(UiEventSystem, GameCodeStillSeesPressesTheUiTook) {
    Overlap o;
    auto* probe = o.e.Create("probe")->AddComponent<PressProbe>();
    o.e.Press(o.e.At({0, 0}));
    // Both are true together: a press taken by a widget is not hidden from the input, so game code
    // has to ask the event system as well.
    EXPECT_TRUE(probe->inputDown);
    EXPECT_TRUE(probe->uiDown);
    // The button must go up first, or the next press would not count as a new one.
    o.e.Release(o.e.At({0, 0}));
    // Above both buttons, which reach at most 150 units from the centre.
    o.e.Press(o.e.At({0, 600}));
    EXPECT_TRUE(probe->inputDown);
    EXPECT_FALSE(probe->uiDown);
    EXPECT_FALSE(UiEventSystem::Of(o.e.world).PressOnUi());
}

// The frame loop's own collider pointer system delivers these.
class ColliderPresses : public Component, public ColliderPointerHandler {
public:
    int downs = 0;
    void OnPointerDownOnCollider() override { ++downs; }
};

TEST(UiEventSystem, CollidersBehindTheUiDoNotGetItsPresses) {
    Overlap o;
    o.e.Create("camera")->AddComponent<Camera>();
    Object* wall = o.e.Create("wall");
    wall->GetTransform().SetLocalPosition({0, 0, 5});
    // Large enough to lie behind both tap positions, so only the widgets decide which tap gets
    // through.
    wall->AddComponent<BoxCollider>()->size = {40, 40, 1};
    auto* presses = wall->AddComponent<ColliderPresses>();
    o.e.Tap(o.e.At({0, 0}));
    EXPECT_EQ(presses->downs, 0);
    EXPECT_EQ(o.clicksB, 1);
    // Shows that the wall can be hit at all, which gives the zero above its meaning.
    o.e.Tap(o.e.At({0, 600}));
    EXPECT_EQ(presses->downs, 1);
}

}  // namespace
}  // namespace quill::platform
