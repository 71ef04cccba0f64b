// MusicBtn: opens the music dialog.
#include "audio/music_btn.h"

#include "garden_ui/header_canvas.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"

namespace quill {

// Makes a tap on this object's button open the music dialog. The listener's id is kept in
// listener_ from first run until OnDestroy removes it, with -1 meaning that nothing is wired. Tap
// looks the template up by name each time and creates a new dialog.
void MusicBtn::OnFirstRun() {
    if (auto* button = GetObject().GetComponent<platform::Button>()) {
        listener_ = button->onClick.AddListener(*this, [this] { Tap(); });
    }
}

void MusicBtn::OnDestroy() {
    if (listener_ < 0) return;
    if (auto* button = GetObject().GetComponent<platform::Button>())
        button->onClick.RemoveListener(listener_);
    listener_ = -1;
}

void MusicBtn::Tap() {
    const platform::Template* dialog = GetWorld().GetResources().LoadTemplate(MusicDialogTemplate);
    if (!dialog) {
        platform::log::Error("MusicBtn: no template named {}", MusicDialogTemplate);
        return;
    }
    PageCanvas* page = PageCanvas::Inst();
    // Without a page canvas the dialog is created with no parent.
    GetObject().Manager().Instantiate(*dialog, page ? &page->GetObject() : nullptr);
}

}  // namespace quill
