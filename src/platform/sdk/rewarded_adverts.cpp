// The desktop stand-in for rewarded adverts.
#include "platform/sdk/rewarded_adverts.h"

#include "platform/log/log.h"

namespace quill::platform {

// Records the request, then calls `done`, if there is one, with the preset `outcome` before
// returning, so callers must expect their callback inside Show.
void StandInRewardedAdverts::Show(std::string_view slot, Done done) {
    ++requests_;
    lastSlot_ = std::string(slot);
    log::Info(
        "Rewarded advert for {}: no advertising layer on this platform yet; the stand-in answers at once",
        slot);
    if (done) done(outcome);
}

}  // namespace quill::platform
