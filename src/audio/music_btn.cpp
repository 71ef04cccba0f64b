// MusicBtn: opens the music dialog.
#include "audio/music_btn.h"

#include "garden_ui/page_dialog.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"

namespace quill {

// The listener's id is kept so that OnDestroy can take back this callback, which captures the
// component.
void MusicBtn::OnFirstRun() {
    if (auto* button = GetObject().GetComponent<platform::Button>()) {
        listener_ = button->onClick.AddListener(*this, [this] { Tap(); });
    }
}

void MusicBtn::OnDestroy() {
    // Still -1 when the object had no Button at first run, so there is nothing to remove.
    if (listener_ < 0) return;
    if (auto* button = GetObject().GetComponent<platform::Button>())
        button->onClick.RemoveListener(listener_);
    listener_ = -1;
}

void MusicBtn::Tap() {
    OpenPageDialog(*this, MusicDialogTemplate);
}

}  // namespace quill
