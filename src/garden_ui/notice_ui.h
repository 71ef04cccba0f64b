// NoticeUI: the growth notice that slides in from the left after the rabbit has grown.
#pragma once

#include "platform/scene/component.h"

namespace quill::platform {
class RectTransform;
}  // namespace quill::platform

namespace quill {

class LocalizedText;

class NoticeUI : public platform::Component {
public:
    static constexpr float HiddenX = -500.0f;

    platform::Object* noticeComponent = nullptr;
    platform::RectTransform* rectTransform = nullptr;
    LocalizedText* noticeText = nullptr;

protected:
    void OnCreate() override;
    void OnFirstRun() override;
    void OnForeground() override;

private:
    platform::Routine ShowNotice();
};

}  // namespace quill
