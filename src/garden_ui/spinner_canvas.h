// SpinnerCanvas: the loading spinner shown while an advert is asked for, with a cancel button after 10 s.
#pragma once

#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"

namespace quill::platform {
class Button;
class Object;
}  // namespace quill::platform

namespace quill {

// The spinner is the first child of its object. Cancelling only hides it: the request it stood for still
// answers.
class SpinnerCanvas : public platform::SingletonComponent<SpinnerCanvas> {
public:
    static constexpr double CancelBtnDelay = 10.0;

    platform::Button* forceCancelBtn = nullptr;
    // Turned while the spinner shows, in real time: adverts are asked for with the game paused too.
    platform::Object* spinnerIcon = nullptr;

    void Show();
    void Hide();
    void TapForceCancelBtn();
    bool IsShowing() const;

protected:
    void OnSingletonCreate() override;
    void OnFirstRun() override;
    void OnFrame() override;

private:
    platform::Routine ShowCancelBtnLater();
    void SetSpinnerActive(bool active);
};

}  // namespace quill
