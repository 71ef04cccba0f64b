// CollectionBtn: the garden's collection button; a tap opens the collection dialog under the page canvas.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace quill::platform {
class Button;
}  // namespace quill::platform

namespace quill {

class CollectionBtn : public platform::Component {
public:
    // The template of the collection dialog (its bow tie, ring and flight object panels).
    static constexpr const char* CollectionDialogTemplate = "CollectionDialog";

    platform::Ref<platform::Button> btn;

    void Tap();

protected:
    // Wires Tap to the button.
    void OnFirstRun() override;
    // Removes the listener it added.
    void OnDestroy() override;

private:
    int listener_ = -1;
};

}  // namespace quill
