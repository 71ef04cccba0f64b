// The on-screen joystick: axes, dead zone, the handle's reach, the floating base and shared presses.
#include "platform/input/joystick.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_test_support.h"

namespace quill::platform {
namespace {

using quill::testing::UiEngine;

// Builds a joystick in a UI test engine and drives it by pressing, moving and releasing at canvas
// points. The pointer's offset from the ring's centre, measured against the radius of 100, becomes
// two axes from -1 to 1. A press has to begin inside the area to hold the stick, and releasing it
// resets the axes, the handle and a floating base. Each scene has its own engine, so no press
// carries over.
struct StickScene {
    UiEngine e;
    // Plain pointers to components created in e; they do not own them and must not outlive the
    // scene.
    Joystick* stick;
    RectTransform* base;
    RectTransform* handle;
    static constexpr glm::vec2 Centre{0, -400};

    // A 600 x 600 area below the centre with a 200-wide ring in its middle: radius 100 canvas units.
    StickScene() {
        Image* area = e.ImageRect("Joystick", nullptr, Centre, {600, 600});
        // The area is invisible but still takes presses, also outside the ring, which the floating
        // base relies on.
        area->color = Color::Clear();
        stick = area->GetObject().AddComponent<Joystick>();
        base = e.ImageRect("base", &area->GetObject(), {0, 0}, {200, 200})
                   ->GetObject()
                   .GetComponent<RectTransform>();
        handle = e.ImageRect("handle", &base->GetObject(), {0, 0}, {80, 80})
                     ->GetObject()
                     .GetComponent<RectTransform>();
        stick->base = &base->GetObject();
        stick->handle = &handle->GetObject();
        stick->deadZone = 0.2f;
    }
};

struct AxisCase {
    glm::vec2 pointer;  // from the ring's centre, canvas units
    float horizontal, vertical;
    glm::vec2 handleAt;
};

TEST(Joystick, AxesFollowThePointerOutsideTheDeadZone) {
    // Strength beyond the dead zone is rescaled from 0.2..1 to 0..1 and the direction is kept.
    // (60, -80) has length 100, so the strength is 1 and the axes are 0.6 and -0.8. (10, 10) has
    // length 14.1, under the dead zone of 20: the axes stay 0 although the handle follows.
    const AxisCase cases[] = {
        {{0, 0}, 0, 0, {0, 0}},
        {{10, 10}, 0, 0, {10, 10}},     // inside the dead zone
        {{50, 0}, 0.375f, 0, {50, 0}},  // half way: (0.5 - 0.2) / 0.8
        {{0, 100}, 0, 1, {0, 100}},     // up is positive
        {{60, -80}, 0.6f, -0.8f, {60, -80}},
        {{0, -300}, 0, -1, {0, -100}},  // past the rim: clamped
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pointer.x << "," << c.pointer.y);
        StickScene s;
        // The press lands 5 units off the centre, so axes measured from the press point instead of
        // the ring would come out wrong.
        s.e.Press(s.e.At(StickScene::Centre + glm::vec2(0, 5)));
        s.e.MoveTo(s.e.At(StickScene::Centre + c.pointer));
        EXPECT_TRUE(s.stick->IsHeld());
        EXPECT_NEAR(s.stick->Horizontal(), c.horizontal, 1e-4f);
        EXPECT_NEAR(s.stick->Vertical(), c.vertical, 1e-4f);
        EXPECT_NEAR(s.handle->anchoredPosition.x, c.handleAt.x, 1e-3f);
        EXPECT_NEAR(s.handle->anchoredPosition.y, c.handleAt.y, 1e-3f);
        s.e.Release(s.e.At(StickScene::Centre + c.pointer));
        EXPECT_FALSE(s.stick->IsHeld());
        EXPECT_EQ(s.stick->Direction(), glm::vec2(0.0f));
        EXPECT_EQ(s.handle->anchoredPosition, glm::vec2(0.0f));
    }
}

TEST(Joystick, AFloatingBaseJumpsToThePressAndReturnsOnRelease) {
    StickScene s;
    s.stick->floating = true;
    glm::vec2 press = StickScene::Centre + glm::vec2(200, -100);
    s.e.Press(s.e.At(press));
    EXPECT_NEAR(s.base->anchoredPosition.x, 200.0f, 1e-3f);
    EXPECT_NEAR(s.base->anchoredPosition.y, -100.0f, 1e-3f);
    // The ring is now centred on the press, so the offset starts at zero. With a fixed base this
    // press, 224 units out, would already be full deflection.
    EXPECT_EQ(s.stick->Direction(), glm::vec2(0.0f));
    s.e.MoveTo(s.e.At(press + glm::vec2(100, 0)));
    EXPECT_NEAR(s.stick->Horizontal(), 1.0f, 1e-4f);
    s.e.Release(s.e.At(press + glm::vec2(100, 0)));
    EXPECT_EQ(s.base->anchoredPosition, glm::vec2(0.0f));
}

TEST(Joystick, PressesOutsideItsAreaDoNothingAndSharedPressesStayWithTheScene) {
    StickScene s;
    s.e.Press(s.e.At({0, 400}));
    // The pointer is over the area now, but the press began above it, so the stick must not pick
    // it up.
    s.e.MoveTo(s.e.At(StickScene::Centre + glm::vec2(100, 0)));
    EXPECT_FALSE(s.stick->IsHeld());
    EXPECT_EQ(s.stick->Horizontal(), 0.0f);
    s.e.Release(s.e.At(StickScene::Centre));

    s.e.Press(s.e.At(StickScene::Centre));
    EXPECT_TRUE(UiEventSystem::Of(s.e.world).PressedOnUiThisFrame());
    s.e.Release(s.e.At(StickScene::Centre));
    // With sharing on, the press still holds the stick but is not reported as taken by the UI, so
    // the scene can act on it too.
    s.stick->sharePressWithScene = true;
    s.e.Press(s.e.At(StickScene::Centre));
    EXPECT_TRUE(s.stick->IsHeld());
    EXPECT_FALSE(UiEventSystem::Of(s.e.world).PressedOnUiThisFrame());
    EXPECT_FALSE(UiEventSystem::Of(s.e.world).TakesPressAt(s.e.At(StickScene::Centre)));
}

}  // namespace
}  // namespace quill::platform
