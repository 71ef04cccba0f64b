// Showing and hiding the header.
#include "garden_ui/header_canvas.h"

#include "platform/scene/object.h"
#include "platform/ui/panel_group.h"

namespace quill {

// Shows or hides the panel through its alpha and interactable flag, leaving the object active;
// without a group on the object both calls do nothing.
void HeaderCanvas::OnSingletonCreate() {
    canvasGroup = GetObject().GetComponent<platform::PanelGroup>();
}

void HeaderCanvas::Hide() {
    if (!canvasGroup) return;
    canvasGroup->SetAlpha(0.0f);
    canvasGroup->interactable = false;
}

void HeaderCanvas::Show() {
    if (!canvasGroup) return;
    canvasGroup->SetAlpha(1.0f);
    canvasGroup->interactable = true;
}

}  // namespace quill
