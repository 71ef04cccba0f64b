// CollectionDialog: closing, and freeing the pictures only the dialog showed.
#include "collection/collection_dialog.h"

#include "garden_ui/header_canvas.h"
#include "platform/routine/routine.h"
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

// The screen drawn in this frame's end still holds the closed dialog's pictures: they go from the cache in
// the next.
platform::Routine UnloadPicturesNextFrame(PageCanvas* page) {
    co_await platform::Wait::Frame();
    page->GetWorld().GetResources().UnloadUnused();
}

}  // namespace

void CollectionDialog::OnCreate() {
    if (platform::Button* button = closeBtn.Get()) button->onClick.AddListener(*this, [this] { Tap(); });
}

void CollectionDialog::OnDestroy() {
    // The thumbnails' icons are loaded when a panel shows and are drawn nowhere else: they go with the
    // dialog, as do the cache's other pictures that nothing holds.
    DropPictures(GetObject());
    PageCanvas* page = PageCanvas::TryInst();
    if (page && !page->IsDestroyed()) page->StartRoutine(UnloadPicturesNextFrame(page));
}

void CollectionDialog::Tap() {
    platform::Destroy(&GetObject());
}

}  // namespace quill
