// Scroll views: dragging the strip, clamping and elastic return, locking an axis, and clicks inside.
#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/horizontal_layout.h"
#include "ui_test_support.h"

namespace quill::platform {
namespace {

using quill::testing::UiEngine;

struct StripScene {
    UiEngine e;
    ScrollView* view;
    RectTransform* content;
    int clicks[6] = {};

    // A 600-wide viewport at the centre over a strip of six 300-wide buttons laid out in a row.
    StripScene() {
        Object* viewport = &e.ImageRect("ItemScroll", nullptr, {0, 0}, {600, 200})->GetObject();
        view = viewport->AddComponent<ScrollView>();
        view->inertia = false;
        Object* strip = e.Rect("content", viewport, {0, 0}, {0, 200});
        content = strip->GetComponent<RectTransform>();
        content->SetAnchors({0, 0.5f}, {0, 0.5f});
        content->pivot = {0, 0.5f};
        strip->AddComponent<HorizontalLayout>()->fitWidthToChildren = true;
        for (int i = 0; i < 6; ++i) {
            Image* item = e.ImageRect("item" + std::to_string(i), strip, {0, 0}, {300, 200});
            item->GetObject().AddComponent<Button>()->onClick.AddUnownedListener([this, i] { ++clicks[i]; });
        }
        view->content = strip;
        e.Step();
    }
    float X() const { return content->anchoredPosition.x; }
    // Press at `from`, move past the drag threshold, then by `by` canvas units from there.
    void DragBy(glm::vec2 from, float by) {
        e.Press(e.At(from));
        e.MoveTo(e.At(from + glm::vec2(-40, 0)));
        e.MoveTo(e.At(from + glm::vec2(-40 + by, 0)));
    }
};

TEST(ScrollView, TheStripFollowsTheDragOnceItStarts) {
    StripScene s;
    EXPECT_NEAR(s.content->Size().x, 1800.0f, 1e-3f);
    s.DragBy({100, 0}, -300);
    EXPECT_TRUE(s.view->IsDragging());
    EXPECT_NEAR(s.X(), -300.0f, 1e-3f);
    s.e.Release(s.e.At({-240, 0}));
    s.e.Step(10);
    EXPECT_NEAR(s.X(), -300.0f, 1e-3f);  // within bounds and without inertia it stays
    EXPECT_NEAR(s.view->HorizontalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST(ScrollView, ClampedStripsStopAtTheirEnds) {
    StripScene s;
    s.view->elastic = false;
    s.DragBy({0, 0}, 300);
    EXPECT_NEAR(s.X(), 0.0f, 1e-3f);
    s.e.Release(s.e.At({260, 0}));
    s.DragBy({0, 0}, -2000);
    EXPECT_NEAR(s.X(), -1200.0f, 1e-3f);
    EXPECT_NEAR(s.view->HorizontalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST(ScrollView, ElasticStripsStretchPastTheEndAndSpringBack) {
    StripScene s;
    s.DragBy({0, 0}, 300);
    EXPECT_GT(s.X(), 10.0f);
    EXPECT_LT(s.X(), 150.0f);  // resisted
    s.e.Release(s.e.At({260, 0}));
    s.e.Step(30);
    EXPECT_NEAR(s.X(), 0.0f, 0.5f);
}

TEST(ScrollView, InertiaKeepsAReleasedStripGlidingWithinBounds) {
    StripScene s;
    s.view->inertia = true;
    s.DragBy({200, 0}, -150);
    s.e.Release(s.e.At({10, 0}));
    float released = s.X();
    s.e.Step(5);
    EXPECT_LT(s.X(), released);
    s.e.Step(200);
    EXPECT_EQ(s.view->Velocity().x, 0.0f);
    EXPECT_GE(s.X(), -1200.0f - 0.5f);
}

TEST(ScrollView, DraggingFromAButtonScrollsWithoutClickingIt) {
    {
        StripScene s;
        s.DragBy({-150, 0}, -100);  // the strip carries item0 along under the finger
        s.e.Release(s.e.At({-290, 0}));
        EXPECT_EQ(s.clicks[0], 0);
        EXPECT_LT(s.X(), -50.0f);
    }
    StripScene s;
    s.e.Press(s.e.At({-150, 0}));
    s.e.MoveTo(s.e.At({-154, 2}));  // a wobble under the threshold
    s.e.Release(s.e.At({-154, 2}));
    EXPECT_EQ(s.clicks[0], 1);
    EXPECT_EQ(s.X(), 0.0f);
}

TEST(ScrollView, SwitchingHorizontalOffLocksTheStripAndLetsButtonsClick) {
    StripScene s;
    s.view->horizontal = false;
    s.DragBy({-150, 0}, -100);
    s.e.Release(s.e.At({-290, 0}));  // still on item0: the strip did not move
    EXPECT_EQ(s.X(), 0.0f);
    EXPECT_EQ(s.clicks[0], 1);
    s.e.Drag(s.e.At({-150, 0}), s.e.At({150, 0}), 3);  // released over item1
    EXPECT_EQ(s.clicks[0], 1);
    EXPECT_EQ(s.clicks[1], 0);
    EXPECT_EQ(s.X(), 0.0f);
}

TEST(ScrollView, NormalizedPositionMapsToTheStripsTravel) {
    StripScene s;
    s.view->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(s.X(), -1200.0f, 1e-3f);
    s.view->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(s.X(), -600.0f, 1e-3f);
    EXPECT_NEAR(s.view->HorizontalNormalizedPosition(), 0.5f, 1e-4f);
    s.e.Step();
    // After a tap on the now centred button, the strip has not moved.
    s.e.Tap(s.e.At({0, 0}));
    EXPECT_NEAR(s.X(), -600.0f, 1e-3f);
}

TEST(ScrollView, AStripFilledThisFrameCanBeScrolledAtOnce) {
    StripScene s;
    s.e.ImageRect("item6", &s.content->GetObject(), {0, 0}, {300, 200});
    s.view->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(s.X(), -1500.0f, 1e-3f);
}

}  // namespace
}  // namespace quill::platform
