// Widget tweens: fades, fill amounts, slider values and anchored moves reach their ends and die with the
// widget.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/scene/object.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace quill::platform {
namespace {

using testing::Engine;

// Tweens widget properties through the frame loop and checks them at chosen frames, 30 to a
// second. Four tweens run side by side on components of one object, two of them on the same image,
// and each must reach its own end. The other test drives a slider and then destroys a widget in
// mid-fade, which must end its tween.
TEST(UiTweens, EachReachesItsEndInItsDurationThroughTheFrameLoop) {
    Engine e;
    Object* o = e.Create("Widget");
    auto* panel = o->AddComponent<PanelGroup>();
    auto* image = o->AddComponent<Image>();
    auto* rect = o->AddComponent<RectTransform>();
    image->SetFillAmount(0.0f);
    DoFade(*panel, 0.0f, 1.0f).SetEase(Ease::Linear);
    DoFillAmount(*image, 0.8f, 1.0f).SetEase(Ease::Linear);
    DoFade(*image, 0.25f, 0.5f);
    DoAnchorPos(*rect, {-50.0f, 10.0f}, 0.5f);
    e.Step(15);
    // Halfway through the linear one-second tweens: alpha falls from 1 to 0.5 and the fill rises
    // from 0 to 0.4, while the half-second tweens are already finished.
    EXPECT_NEAR(panel->Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(image->FillAmount(), 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.25f);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(-50.0f, 10.0f));
    e.Step(15);
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.8f);
}

TEST(UiTweens, ASliderTweenMovesItsValueAndAWidgetDestroyedTakesItsTweens) {
    Engine e;
    Object* o = e.Create("Slider");
    o->AddComponent<RectTransform>();
    auto* slider = o->AddComponent<Slider>();
    Tween t = DoValue(*slider, 1.0f, 1.0f);
    e.Step(30);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    Object* doomed = e.Create("Doomed");
    auto* panel = doomed->AddComponent<PanelGroup>();
    Tween fade = DoFade(*panel, 0.0f, 1.0f);
    // Only 2 of 30 frames, so the fade is still running when its widget is destroyed.
    e.Step(2);
    Destroy(doomed);
    e.Step(2);
    EXPECT_FALSE(fade.IsActive());
}

}  // namespace
}  // namespace quill::platform
