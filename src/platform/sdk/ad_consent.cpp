// The desktop's consent stand-in.
#include "platform/sdk/ad_consent.h"

#include "platform/log/log.h"

namespace quill::platform {

// Both consent steps call `done` before they return. An error leaves the status as it was.
void DesktopAdConsent::RequestConsentInfoUpdate(Done done) {
    if (infoUpdateError) {
        if (done) done(infoUpdateError);
        return;
    }
    // Only an unknown status is decided here, so a later update keeps an obtained answer, and a
    // changed `requireConsent` counts only after Reset().
    if (status_ == AdConsentStatus::Unknown)
        status_ = requireConsent ? AdConsentStatus::Required : AdConsentStatus::NotRequired;
    if (done) done(std::nullopt);
}

void DesktopAdConsent::LoadAndShowConsentFormIfRequired(Done done) {
    if (formError) {
        if (done) done(formError);
        return;
    }
    if (status_ == AdConsentStatus::Required) {
        ++formsShown_;
        declined_ = !answerAccepts;
        // Declining also ends as Obtained, so the form is not shown again; `declined_` alone then
        // makes CanRequestAds() false.
        status_ = AdConsentStatus::Obtained;
        log::Info("Ad consent: the stand-in's form was answered with {}",
                  answerAccepts ? "accept" : "decline");
    }
    if (done) done(std::nullopt);
}

bool DesktopAdConsent::CanRequestAds() const {
    return (status_ == AdConsentStatus::NotRequired || status_ == AdConsentStatus::Obtained) && !declined_;
}

// The error settings and the count of forms shown stay as they are.
void DesktopAdConsent::Reset() {
    ++resets_;
    status_ = AdConsentStatus::Unknown;
    declined_ = false;
    log::Info("Ad consent: reset; the consent is asked again on the next start");
}

}  // namespace quill::platform
