// The spinner and its delayed cancel button.
#include "garden_ui/spinner_canvas.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "services/event_log.h"

namespace quill {

void SpinnerCanvas::OnSingletonCreate() {
    if (!forceCancelBtn) return;
    forceCancelBtn->onClick.AddListener(*this, [this] { TapForceCancelBtn(); });
    forceCancelBtn->GetObject().SetActive(false);
}

// Only the child is switched off, so this component's own object stays active for OnFrame and the
// routine.
void SpinnerCanvas::OnFirstRun() {
    SetSpinnerActive(false);
}

void SpinnerCanvas::OnFrame() {
    if (!spinnerIcon || !IsShowing()) return;
    constexpr float DegreesPerSecond = 300.0f;
    // At 300 degrees a second, a frame of 1/60 s turns the icon by 5 degrees.
    const float angle =
        -glm::radians(DegreesPerSecond) * static_cast<float>(GetWorld().Time().unscaledDeltaTime);
    auto& t = spinnerIcon->GetTransform();
    t.SetLocalRotation(glm::angleAxis(angle, glm::vec3(0, 0, 1)) * t.LocalRotation());
}

void SpinnerCanvas::Show() {
    // An earlier Show may have left the button visible, so it is hidden again before the new wait
    // starts.
    if (forceCancelBtn) forceCancelBtn->GetObject().SetActive(false);
    // A fresh show restarts the 10 s.
    StopAllRoutines();
    StartRoutine(ShowCancelBtnLater());
    SetSpinnerActive(true);
}

void SpinnerCanvas::Hide() {
    // A wait still pending would otherwise bring up the cancel button after the spinner has gone.
    StopAllRoutines();
    SetSpinnerActive(false);
}

void SpinnerCanvas::TapForceCancelBtn() {
    EventLog::Analytics("cancel_load_spinner");
    Hide();
}

// The child's active flag is the only record of the state; with no child this is false and
// SetSpinnerActive does nothing.
bool SpinnerCanvas::IsShowing() const {
    return GetObject().ChildCount() > 0 && GetObject().Child(0)->ActiveSelf();
}

platform::Routine SpinnerCanvas::ShowCancelBtnLater() {
    co_await platform::Wait::Seconds(CancelBtnDelay);
    if (forceCancelBtn) forceCancelBtn->GetObject().SetActive(true);
}

void SpinnerCanvas::SetSpinnerActive(bool active) {
    if (GetObject().ChildCount() > 0) GetObject().Child(0)->SetActive(active);
}

}  // namespace quill
