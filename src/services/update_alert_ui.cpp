// The update alert and its link to the store.
#include "services/update_alert_ui.h"

#include "build_config.h"
#include "platform/device/url_opener.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"

namespace quill {

UpdateAlertUI::UpdateAlertUI() : storePageUrl(QUILL_STORE_PAGE_URL) {}

void UpdateAlertUI::OnSingletonCreate() {
    if (GetObject().ChildCount() > 0) GetObject().Child(0)->SetActive(false);
}

void UpdateAlertUI::OnFirstRun() {
    if (platform::Button* b = linkBtn.Get()) b->onClick.AddListener(*this, [this] { LinkToStore(); });
}

void UpdateAlertUI::Display() {
    if (GetObject().ChildCount() > 0) GetObject().Child(0)->SetActive(true);
}

bool UpdateAlertUI::IsDisplayed() const {
    return GetObject().ChildCount() > 0 && GetObject().Child(0)->ActiveSelf();
}

void UpdateAlertUI::LinkToStore() {
    if (storePageUrl.empty()) {
        platform::log::Error("update alert: this build has no store page address (QUILL_STORE_PAGE_URL)");
        return;
    }
    // The page is always the store's own site: an address of another kind is a broken build setting.
    constexpr std::string_view secure = "https://";
    if (storePageUrl.compare(0, secure.size(), secure) != 0) {
        platform::log::Error("update alert: the store page address is not an https address; nothing opens");
        return;
    }
    GetWorld().Get<platform::UrlOpener>().Open(storePageUrl);
}

}  // namespace quill
