// The notice that progress is not being saved.
#include "garden_ui/store_notice_ui.h"

#include "foundation/player_prefs.h"
#include "platform/scene/object.h"

namespace quill {

void StoreNoticeUI::Refresh() {
    const bool failing = PlayerPrefs::Store().SavesFailing();
    if (panel && panel->ActiveSelf() != failing) panel->SetActive(failing);
}

}  // namespace quill
