// The scene cover's fade.
#include "garden_ui/scene_change_loading.h"

#include "garden_ui/canvas_fader.h"
#include "platform/scene/object.h"

namespace quill {

void SceneChangeLoading::OnSingletonCreate() {
    if (GetObject().ChildCount() > 0) GetObject().Child(0)->SetActive(true);
}

void SceneChangeLoading::OnFirstRun() {
    StartRoutine(FadeAway());
}

platform::Routine SceneChangeLoading::FadeAway() {
    co_await platform::Wait::Seconds(WaitBeforeFade);
    // The fader lives on this object, so the callback dies with it.
    CanvasFader::Begin(GetObject(), true, FadeDuration, true, [this] { OnFinished(); });
}

void SceneChangeLoading::OnFinished() {
    platform::Destroy(&GetObject());
}

}  // namespace quill
