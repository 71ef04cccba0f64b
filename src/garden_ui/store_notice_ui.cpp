// The read-only store notice.
#include "garden_ui/store_notice_ui.h"

#include "foundation/player_prefs.h"
#include "platform/scene/object.h"

namespace quill {

void StoreNoticeUI::OnFirstRun() {
    if (panel) panel->SetActive(PlayerPrefs::Store().IsReadOnly());
}

}  // namespace quill
