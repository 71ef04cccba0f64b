// The layer shown during commands: the back button that ends stroking and the finger guide.
#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/scene/multicast.h"
#include "platform/scene/singleton_component.h"
#include "platform/tween/tween.h"

namespace quill::platform {
class Button;
class RectTransform;
}  // namespace quill::platform

namespace quill {

// An animated finger that shows how to stroke; scaled to 0 while hidden.
class TouchGuide : public platform::Component {
public:
    platform::RectTransform* pointerRect = nullptr;
    platform::Tween tween;
    float gameObjInitX = 0.0f, gameObjInitY = 0.0f;

    void Show();
    void Hide();

protected:
    void OnCreate() override;
};

class CommandCanvas : public platform::SingletonComponent<CommandCanvas> {
public:
    TouchGuide* touchGuide = nullptr;
    platform::Button* backBtn = nullptr;
    platform::Object* pointAnimStartPosition = nullptr;
    platform::Multicast<const std::string&> BackBtnCompleteHandler;

    void ShowBackBtn();
    void HideBackBtn();
    // Tells every subscriber "成功", then hides the button.
    void TapBackBtn();
    void ShowTouchGuide(float showDuration);
    void HideTouchGuide();
    glm::vec3 GetPointAnimStartPosition() const;

protected:
    void OnFirstRun() override;

private:
    platform::Routine HideGuideAfter(double seconds);
    platform::RoutineHandle hideGuide_;
};

}  // namespace quill
