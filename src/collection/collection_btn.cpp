// CollectionBtn: opens the collection dialog.
#include "collection/collection_btn.h"

#include "garden_ui/page_dialog.h"
#include "platform/scene/object.h"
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
    OpenPageDialog(*this, CollectionDialogTemplate);
}

}  // namespace quill
