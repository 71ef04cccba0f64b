// Sliders: clamping and rounding, fill and handle, pressing and dragging along the track.
#include "platform/ui/slider.h"

#include <vector>

#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace quill::platform {
namespace {

using quill::testing::UiEngine;

// Sets a slider from code and through the pointer, then checks its value, the anchors of its fill
// and handle, and the changes it announces. SliderScene maps 600 canvas units of track, x -300 to
// 300, onto values 0 to 10, so 60 units are worth 1. Pointer positions go through At into window
// pixels, and each gesture runs a frame before the value is read.
struct SliderScene {
    UiEngine e;
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
    std::vector<float> changes;

    // A 600 x 40 track across the window's centre, value 0..10.
    SliderScene() {
        Object* track = &e.ImageRect("VolumeSlider", nullptr, {0, 0}, {600, 40})->GetObject();
        slider = track->AddComponent<Slider>();
        fill = e.ImageRect("fill", track, {0, 0}, {0, 0})->GetObject().GetComponent<RectTransform>();
        fill->Stretch();
        handle = e.ImageRect("handle", track, {0, 0}, {40, 0})->GetObject().GetComponent<RectTransform>();
        // Both x anchors start equal and the slider later moves them together, so the handle
        // travels without changing width.
        handle->anchorMin = {0, 0};
        handle->anchorMax = {0, 1};
        slider->fillRect = &fill->GetObject();
        slider->handleRect = &handle->GetObject();
        slider->maxValue = 10.0f;
        slider->onValueChanged.AddUnownedListener([this](float v) { changes.push_back(v); });
    }
};

// The value expected after SetValue, with rounding to whole numbers on or off.
struct ClampCase {
    bool wholeNumbers;
    float set, value;
};

TEST(Slider, ValuesAreClampedAndRoundedAndDriveFillAndHandle) {
    const ClampCase cases[] = {
        {false, 12.0f, 10.0f}, {false, -3.0f, 0.0f}, {false, 2.4f, 2.4f},
        {true, 2.4f, 2.0f},    {true, 2.6f, 3.0f},   {true, 99.0f, 10.0f},
    };
    for (const ClampCase& c : cases) {
        SliderScene s;
        s.slider->wholeNumbers = c.wholeNumbers;
        s.slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(s.slider->Value(), c.value) << "set " << c.set;
        // Anchors hold the share of the range: setting 2.6 with whole numbers gives 3, so 0.3.
        EXPECT_FLOAT_EQ(s.fill->anchorMax.x, c.value / 10.0f);
        EXPECT_FLOAT_EQ(s.handle->anchorMin.x, c.value / 10.0f);
        EXPECT_FLOAT_EQ(s.handle->anchorMax.x, c.value / 10.0f);
    }
}

TEST(Slider, NotifiesOnlyWhenTheValueChanges) {
    SliderScene s;
    s.slider->SetValue(4.0f);
    s.slider->SetValue(4.0f);
    s.slider->SetValue(15.0f);
    s.slider->SetValue(20.0f);  // still the maximum
    // Changes the value from 10 to 1 but must leave no entry in the log.
    s.slider->SetValueWithoutNotify(1.0f);
    EXPECT_EQ(s.changes, (std::vector<float>{4.0f, 10.0f}));
    EXPECT_FLOAT_EQ(s.slider->Value(), 1.0f);
}

TEST(Slider, APressJumpsToThePointerAndADragFollowsItUpToTheEnd) {
    SliderScene s;
    // (-150 + 300) / 600 is 0.25, which is 2.5 of 10.
    s.e.Press(s.e.At({-150, 0}));  // a quarter along the track
    EXPECT_NEAR(s.slider->Value(), 2.5f, 1e-3f);
    s.e.MoveTo(s.e.At({0, 30}));  // off the track vertically still counts
    EXPECT_NEAR(s.slider->Value(), 5.0f, 1e-3f);
    s.e.MoveTo(s.e.At({900, 0}));
    s.e.Release(s.e.At({900, 0}));
    EXPECT_FLOAT_EQ(s.slider->Value(), 10.0f);
    // 2.5, 5 and 10; the release at the same spot adds no fourth.
    ASSERT_EQ(s.changes.size(), 3u);
    EXPECT_FLOAT_EQ(s.changes.back(), 10.0f);
}

TEST(Slider, GrabbingTheHandleKeepsItsOffset) {
    SliderScene s;
    s.slider->SetValue(5.0f);
    s.e.Step();
    // The handle is 40 wide and centred at 0 for value 5, so 12 is on it. A jump to the pointer
    // would have given 5.2.
    s.e.Press(s.e.At({12, 0}));  // on the handle, right of its centre
    EXPECT_FLOAT_EQ(s.slider->Value(), 5.0f);
    // 60 units further is one more, giving 6 rather than the 6.2 under the pointer.
    s.e.MoveTo(s.e.At({72, 0}));
    EXPECT_NEAR(s.slider->Value(), 6.0f, 1e-3f);
}

TEST(Slider, IgnoresThePointerWhileNotInteractable) {
    SliderScene s;
    s.slider->interactable = false;
    // A sweep over the full track, which would otherwise end at 10.
    s.e.Drag(s.e.At({-300, 0}), s.e.At({300, 0}));
    EXPECT_FLOAT_EQ(s.slider->Value(), 0.0f);
    EXPECT_TRUE(s.changes.empty());
}

}  // namespace
}  // namespace quill::platform
