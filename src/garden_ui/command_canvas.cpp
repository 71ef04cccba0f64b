// The back button and the finger guide.
#include "garden_ui/command_canvas.h"

#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace quill {

using platform::Routine;
using platform::Wait;

void TouchGuide::OnCreate() {
    // Hide returns the finger to this resting place after the sweep has moved it.
    if (pointerRect) {
        gameObjInitX = pointerRect->anchoredPosition.x;
        gameObjInitY = pointerRect->anchoredPosition.y;
    }
    GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void TouchGuide::Show() {
    platform::DoScale(GetTransform(), 1.0f, 0.5f);
    if (pointerRect) {
        platform::RectTransform* r = pointerRect;
        // The sweep is relative: a finger resting at x = -17 glides to 17 in one second and back
        // in the next, until Hide kills the tween.
        tween = GetWorld()
                    .Tweens()
                    .To<float>([r] { return r->anchoredPosition.x; },
                               [r](float x) { r->anchoredPosition.x = x; }, 34.0f, 1.0f, &r->GetObject())
                    .SetRelative()
                    .SetEase(platform::Ease::Linear)
                    .SetLoops(-1, platform::LoopType::Yoyo);
    }
}

void TouchGuide::Hide() {
    // The tween is killed before the position is reset, or it could write x again. The reset
    // matters for the next Show too: a relative sweep begun at x = 10 would run to 44.
    tween.Kill();
    if (pointerRect) pointerRect->anchoredPosition = {gameObjInitX, gameObjInitY};
    platform::DoScale(GetTransform(), 0.0f, 0.5f);
}

void CommandCanvas::OnFirstRun() {
    HideBackBtn();
    if (touchGuide) touchGuide->Hide();
    if (backBtn) backBtn->onClick.AddListener(*this, [this] { TapBackBtn(); });
}

void CommandCanvas::ShowBackBtn() {
    if (backBtn) backBtn->GetObject().SetActive(true);
}

void CommandCanvas::HideBackBtn() {
    if (backBtn) backBtn->GetObject().SetActive(false);
}

void CommandCanvas::TapBackBtn() {
    // Subscribers are called while the button is still showing. Hiding comes last, so a subscriber
    // that shows the button again during the call sees it hidden right after.
    BackBtnCompleteHandler.Invoke("成功");
    HideBackBtn();
}

void CommandCanvas::ShowTouchGuide(float showDuration) {
    if (touchGuide) touchGuide->Show();
    hideGuide_ = StartRoutine(HideGuideAfter(showDuration));
}

Routine CommandCanvas::HideGuideAfter(double seconds) {
    co_await Wait::Seconds(seconds);
    HideTouchGuide();
}

void CommandCanvas::HideTouchGuide() {
    if (touchGuide) touchGuide->Hide();
}

// Gives the marker's world position, or the origin when no marker is set, which a caller cannot
// tell from a marker placed there.
glm::vec3 CommandCanvas::GetPointAnimStartPosition() const {
    return pointAnimStartPosition ? pointAnimStartPosition->GetTransform().Position() : glm::vec3(0.0f);
}

}  // namespace quill
