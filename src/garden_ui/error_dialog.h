// ErrorDialog: the notice shown when an advert could not be played; its button closes it.
#pragma once

#include "platform/scene/component.h"

namespace quill::platform {
class Button;
}  // namespace quill::platform

namespace quill {

// Built from the template registered as "ErrorDialog" (ErrorDialogName), instantiated by the caller under
// its own dialog.
class ErrorDialog : public platform::Component {
public:
    static constexpr const char* ErrorDialogName = "ErrorDialog";

    platform::Button* closeBtn = nullptr;

    void Close();

protected:
    void OnFirstRun() override;
};

}  // namespace quill
