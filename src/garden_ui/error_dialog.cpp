// Closing the error dialog.
#include "garden_ui/error_dialog.h"

#include "platform/scene/object.h"
#include "platform/ui/button.h"

namespace quill {

// Wires the close button, if one is set, to destroy the object that holds the dialog.
void ErrorDialog::OnFirstRun() {
    if (closeBtn) closeBtn->onClick.AddListener(*this, [this] { Close(); });
}

void ErrorDialog::Close() {
    platform::Destroy(&GetObject());
}

}  // namespace quill
