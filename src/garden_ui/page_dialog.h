// Opening a dialog from its template on the page canvas, as the garden's buttons do.
#pragma once

namespace quill::platform {
class Component;
}  // namespace quill::platform

namespace quill {

// Instantiates the template named `templateName` under the page canvas (the scene's root when there is
// none); a missing template is logged and nothing opens.
void OpenPageDialog(platform::Component& caller, const char* templateName);

}  // namespace quill
