// Canvas scaling to the window, rect placement by anchors and pivots, and transform scale and turn.
#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/ui/rect_transform.h"
#include "ui_test_support.h"

namespace quill::platform {
namespace {

using quill::testing::UiEngine;

// Checks how a canvas scales to its window and where rects end up in window pixels, comparing each
// edge to within a thousandth of a pixel. Rects are placed in canvas units with y up, while window
// pixels run down from the top-left corner. On the 540 x 960 window used by most tests the scale
// is 0.5, so the canvas is 1080 x 1920 units with its centre at pixel (270, 480). Rects are read
// right after a change, with no frame stepped in between.
void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

struct ScaleCase {
    int width, height;
    float match;
    float scale;
};

// The expected scales fit a reference of 1080 x 1920 and a geometric blend of the two ratios, not
// an average. For 1920 x 1080 the ratios are 1.7778 and 0.5625: match 0 takes the width's, match 1
// the height's, and 0.5 gives the root of their product, 1.0.
TEST(Canvas, ScalesTheReferenceResolutionToTheWindow) {
    const ScaleCase cases[] = {
        {540, 960, 0.5f, 0.5f},      {1080, 1920, 0.5f, 1.0f},    {1920, 1080, 0.5f, 1.0f},
        {1920, 1080, 0.0f, 1.7778f}, {1920, 1080, 1.0f, 0.5625f}, {960, 540, 0.5f, 0.5f},
    };
    for (const ScaleCase& c : cases) {
        UiEngine e(c.width, c.height);
        e.canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(e.canvas->ScaleFactor(), c.scale, 1e-4f)
            << c.width << "x" << c.height << " match " << c.match;
        // Canvas units times the scale must give back the window: at match 0 on 1920 pixels, 1080
        // units times 1.7778.
        EXPECT_NEAR(e.canvas->Size().x * e.canvas->ScaleFactor(), c.width, 1e-2f);
    }
}

struct PlacementCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    glm::vec2 portraitMin, portraitMax;    // 540 x 960
    glm::vec2 landscapeMin, landscapeMax;  // 960 x 540
};

// In the corner case on the portrait window, the anchor is pixel (540, 0). The position (-20, -20)
// moves the pivot 10 pixels left and 10 down to (530, 10), and 200 x 100 units reach from there to
// (430, 60). With stretched anchors the size is added to the anchored span instead: 1080 - 80 is
// 1000 units, or 500 pixels.
TEST(RectTransform, AnchorsPivotAndSizePlaceTheRectOnPortraitAndLandscapeWindows) {
    const PlacementCase cases[] = {
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -20},
         {200, 100},
         {430, 10},
         {530, 60},
         {850, 10},
         {950, 60}},
        {"stretched, 40 in",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-80, -80},
         {20, 20},
         {520, 940},
         {20, 20},
         {940, 520}},
        {"bottom centre",
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0},
         {0, 100},
         {400, 200},
         {170, 810},
         {370, 910},
         {380, 390},
         {580, 490}},
    };
    for (const PlacementCase& c : cases) {
        for (bool landscape : {false, true}) {
            UiEngine e(landscape ? 960 : 540, landscape ? 540 : 960);
            auto* rt = e.Rect("r", nullptr, c.position, c.size)->GetComponent<RectTransform>();
            rt->SetAnchors(c.anchorMin, c.anchorMax);
            rt->pivot = c.pivot;
            SCOPED_TRACE(std::string(c.what) + (landscape ? " landscape" : " portrait"));
            ExpectRect(rt->WindowRect(), landscape ? c.landscapeMin : c.portraitMin,
                       landscape ? c.landscapeMax : c.portraitMax);
        }
    }
}

TEST(RectTransform, StretchWithInsetMatchesTheExplicitOffsets) {
    UiEngine e;
    auto* rt = e.Rect("r", nullptr, {0, 0}, {0, 0})->GetComponent<RectTransform>();
    // Off centre on purpose: merely shrinking the size by 80 about this pivot would take 16 units
    // off the left and 64 off the right, not 40 from each side.
    rt->pivot = {0.2f, 0.9f};
    rt->Stretch(40.0f);
    ExpectRect(rt->WindowRect(), {20, 20}, {520, 940});
}

TEST(RectTransform, ChildrenFollowTheirParentsScaleAboutThePivot) {
    UiEngine e;
    Object* panel = e.Rect("panel", nullptr, {0, 0}, {400, 400});
    Object* child = e.Rect("child", panel, {100, 0}, {100, 100});
    auto* rt = child->GetComponent<RectTransform>();
    // 100 units right of the centre is pixel 320, and half the child's width is 25 pixels, hence
    // 295 to 345.
    ExpectRect(rt->WindowRect(), {295, 455}, {345, 505});
    panel->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    // Twice as large, and twice as far from the panel's pivot at the window's centre.
    ExpectRect(rt->WindowRect(), {320, 430}, {420, 530});
    EXPECT_NEAR(rt->Size().x, 100.0f, 1e-4f);  // its own frame keeps its size
}

TEST(RectTransform, ATurnedRectIsHitWhereItIsDrawn) {
    UiEngine e;
    Object* bar = e.Rect("bar", nullptr, {0, 0}, {400, 40});
    bar->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    std::optional<UiGeometry> g = bar->GetComponent<RectTransform>()->Geometry();
    // Stops the test here if there is no geometry, since the lines below dereference it.
    ASSERT_TRUE(g);
    ExpectRect(g->WindowBounds(), {260, 380}, {280, 580});
    // Both points lie 90 pixels from the centre. The bar is 200 x 20 pixels, so 90 is within its
    // half length of 100 but far outside its half thickness of 10.
    EXPECT_TRUE(g->ContainsWindowPoint({270, 390}));   // along the turned bar
    EXPECT_FALSE(g->ContainsWindowPoint({360, 480}));  // where it would lie unturned
    EXPECT_NEAR(g->Rotation(), glm::radians(90.0f), 1e-4f);
}

TEST(RectTransform, ObjectsOutsideAnActiveCanvasHaveNoGeometry) {
    UiEngine e;
    Object* loose = e.Create("loose");
    EXPECT_FALSE(loose->AddComponent<RectTransform>()->Geometry());
    Object* widget = e.Rect("w", nullptr, {0, 0}, {10, 10});
    e.canvas->SetEnabled(false);
    // Where Geometry returns no value, WindowRect returns an empty rect.
    EXPECT_TRUE(widget->GetComponent<RectTransform>()->WindowRect().Empty());
}

}  // namespace
}  // namespace quill::platform
