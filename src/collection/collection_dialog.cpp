// CollectionDialog: closing, and freeing the pictures only the dialog showed.
#include "collection/collection_dialog.h"

#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace quill {
namespace {

// Walks the children as they are: the subtree is being destroyed, so the usual look-ups already skip it.
void DropPictures(platform::Object& object) {
    for (const auto& c : object.Components()) {
        if (auto* image = dynamic_cast<platform::Image*>(c.get())) image->sprite.reset();
    }
    for (const auto& child : object.Children()) DropPictures(*child);
}

}  // namespace

void CollectionDialog::OnCreate() {
    if (platform::Button* button = closeBtn.Get())
        listener_ = button->onClick.AddListener(*this, [this] { Tap(); });
}

void CollectionDialog::OnDestroy() {
    if (platform::Button* button = closeBtn.Get(); button && listener_ >= 0)
        button->onClick.RemoveListener(listener_);
    listener_ = -1;
    // The thumbnails' icons are loaded when a panel shows and are not drawn anywhere else: they go with the
    // dialog, as do the cache's other pictures that nothing holds.
    DropPictures(GetObject());
    GetWorld().GetResources().UnloadUnused();
}

void CollectionDialog::Tap() {
    platform::Destroy(&GetObject());
}

}  // namespace quill
