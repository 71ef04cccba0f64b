// CollectionBtn: opens the collection dialog.
#include "collection/collection_btn.h"

#include "garden_ui/header_canvas.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"

namespace quill {

void CollectionBtn::OnFirstRun() {
    if (platform::Button* button = btn.Get())
        listener_ = button->onClick.AddListener(*this, [this] { Tap(); });
}

void CollectionBtn::OnDestroy() {
    if (listener_ < 0) return;
    if (platform::Button* button = btn.Get()) button->onClick.RemoveListener(listener_);
    listener_ = -1;
}

void CollectionBtn::Tap() {
    const platform::Template* dialog = GetWorld().GetResources().LoadTemplate(CollectionDialogTemplate);
    if (!dialog) return;
    PageCanvas* page = PageCanvas::Inst();
    GetObject().Manager().Instantiate(*dialog, page ? &page->GetObject() : nullptr);
}

}  // namespace quill
