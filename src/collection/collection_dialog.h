// CollectionDialog: a collection or music dialog, closed by its close button; what it showed is freed.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace quill::platform {
class Button;
}  // namespace quill::platform

namespace quill {

class CollectionDialog : public platform::Component {
public:
    platform::Ref<platform::Button> closeBtn;

    // Destroys the dialog.
    void Tap();

protected:
    // Wires Tap to closeBtn (the listener goes with the dialog).
    void OnCreate() override;
    // Lets go of the dialog's pictures, which nothing else in the garden shows.
    void OnDestroy() override;
};

}  // namespace quill
