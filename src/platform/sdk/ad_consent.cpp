// The desktop's consent stand-in.
#include "platform/sdk/ad_consent.h"

#include "platform/log/log.h"

namespace quill::platform {

void DesktopAdConsent::Reset() {
    ++resets_;
    status_ = AdConsentStatus::Unknown;
    log::Info("Ad consent: reset; the consent is asked again on the next start");
}

}  // namespace quill::platform
