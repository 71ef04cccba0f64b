/*
 * Loads a named template from the resources of the caller's world and instantiates it through the
 * caller's object manager, parented to the page canvas; a failed load returns before the canvas is
 * even looked up.
 */
#include "garden_ui/page_dialog.h"

#include "garden_ui/header_canvas.h"
#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill {

void OpenPageDialog(platform::Component& caller, const char* templateName) {
    const platform::Template* dialog = caller.GetWorld().GetResources().LoadTemplate(templateName);
    if (!dialog) {
        platform::log::Error("no dialog template named {}", templateName);
        return;
    }
    PageCanvas* page = PageCanvas::Inst();
    caller.GetObject().Manager().Instantiate(*dialog, page ? &page->GetObject() : nullptr);
}

}  // namespace quill
