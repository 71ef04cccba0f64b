// Row layout: padding, spacing and child alignment, skipped children, and fitting the row to them.
#include "platform/ui/horizontal_layout.h"

#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace quill::platform {
namespace {

using quill::testing::UiEngine;

struct RowScene {
    UiEngine e;
    Object* row;
    HorizontalLayout* layout;
    RectTransform* kids[3];

    // A 1000 x 200 row at the centre with children 100 x 50, 200 x 100 (pivot at its corner) and 50 x 80,
    // an inactive child and one without a rect in between.
    RowScene() {
        row = e.Rect("row", nullptr, {0, 0}, {1000, 200});
        layout = row->AddComponent<HorizontalLayout>();
        layout->padding = {20, 30, 10, 40};
        layout->spacing = 10;
        kids[0] = e.Rect("a", row, {0, 0}, {100, 50})->GetComponent<RectTransform>();
        e.Rect("hidden", row, {0, 0}, {500, 50})->SetActive(false);
        kids[1] = e.Rect("b", row, {0, 0}, {200, 100})->GetComponent<RectTransform>();
        kids[1]->pivot = {0, 0};
        e.Create("loose", row);
        kids[2] = e.Rect("c", row, {0, 0}, {50, 80})->GetComponent<RectTransform>();
    }
    // A rect in canvas units from the window's centre, y up.
    UiRect Units(const RectTransform* rt) {
        UiRect px = rt->WindowRect();
        float s = e.canvas->ScaleFactor();
        return {{(px.min.x - 270) / s, (480 - px.max.y) / s}, {(px.max.x - 270) / s, (480 - px.min.y) / s}};
    }
};

struct AlignCase {
    UiAlignment alignment;
    UiRect expected[3];
};

TEST(HorizontalLayout, PlacesActiveChildrenInARowByAlignment) {
    // Inner rect: x -480..470, y -60..90; the row is 370 wide.
    const AlignCase cases[] = {
        {UiAlignment::UpperLeft,
         {{{-480, 40}, {-380, 90}}, {{-370, -10}, {-170, 90}}, {{-160, 10}, {-110, 90}}}},
        {UiAlignment::MiddleCenter,
         {{{-190, -10}, {-90, 40}}, {{-80, -35}, {120, 65}}, {{130, -25}, {180, 55}}}},
        {UiAlignment::LowerRight,
         {{{100, -60}, {200, -10}}, {{210, -60}, {410, 40}}, {{420, -60}, {470, 20}}}},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        RowScene s;
        s.layout->childAlignment = c.alignment;
        s.e.Step();
        for (int i = 0; i < 3; ++i) {
            UiRect r = s.Units(s.kids[i]);
            EXPECT_NEAR(r.min.x, c.expected[i].min.x, 1e-2f) << "child " << i;
            EXPECT_NEAR(r.min.y, c.expected[i].min.y, 1e-2f) << "child " << i;
            EXPECT_NEAR(r.max.x, c.expected[i].max.x, 1e-2f) << "child " << i;
            EXPECT_NEAR(r.max.y, c.expected[i].max.y, 1e-2f) << "child " << i;
        }
    }
}

TEST(HorizontalLayout, FitsTheRowToItsChildrenGrowingAwayFromThePivot) {
    RowScene s;
    auto* rt = s.row->GetComponent<RectTransform>();
    rt->pivot = {0, 0.5f};
    s.layout->fitWidthToChildren = true;
    s.e.Step();
    EXPECT_NEAR(rt->Size().x, 20 + 370 + 30, 1e-3f);
    EXPECT_NEAR(s.Units(rt).min.x, 0.0f, 1e-2f);
    EXPECT_NEAR(s.Units(s.kids[0]).min.x, 20.0f, 1e-2f);
    s.kids[2]->GetObject().SetActive(false);  // one fewer child: the row shrinks
    s.e.Step();
    EXPECT_NEAR(rt->Size().x, 20 + 310 + 30, 1e-3f);
}

}  // namespace
}  // namespace quill::platform
