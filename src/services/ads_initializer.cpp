// AdsInitializer: consent first, then the SDK.
#include "services/ads_initializer.h"

#include "build_config.h"
#include "platform/log/log.h"
#include "platform/scene/ref.h"
#include "platform/scene/world.h"
#include "platform/sdk/ad_consent.h"
#include "platform/sdk/advertising.h"

namespace quill {

// Runs a chain of callbacks that ends in the start of the advertising SDK: configure it, refresh
// the consent information, show the consent form if one is required, then initialize. Each step
// starts the next from its own answer; an error is logged and ends the chain, so IsInitialized
// stays false. The callbacks hold a Ref to the component and do nothing once it no longer
// resolves. Loaders that wait for the SDK poll IsInitialized.
void AdsInitializer::OnFirstRun() {
    platform::AdvertisingSdk* sdk = GetWorld().TryGet<platform::AdvertisingSdk>();
    platform::AdConsent* consent = GetWorld().TryGet<platform::AdConsent>();
    if (!sdk || !consent) {
        platform::log::Error("Adverts: no advertising or consent service in this run");
        return;
    }
    // The loaders' advert handlers change component state and stop routines without any locking,
    // so the events have to come on the main thread.
    sdk->SetRaiseAdEventsOnMainThread(true);
    sdk->SetIosAppPauseOnBackground(true);
    for (const char* id : {QUILL_AD_TEST_DEVICE_ID_1, QUILL_AD_TEST_DEVICE_ID_2, QUILL_AD_TEST_DEVICE_ID_3,
                           QUILL_AD_TEST_DEVICE_ID_4}) {
        // An id left unset in the build is no device.
        if (*id) deviceIds.emplace_back(id);
    }
    // Set before the consent chain begins, so the configuration is in place by the time Initialize
    // runs.
    sdk->SetRequestConfiguration(deviceIds);
    // The consent SDK may answer after this component is gone (a scene change).
    platform::Ref<AdsInitializer> self = this;
    consent->RequestConsentInfoUpdate([self](std::optional<std::string> error) {
        if (AdsInitializer* initializer = self.Get()) initializer->OnConsentInfoUpdated(error);
    });
}

void AdsInitializer::OnConsentInfoUpdated(const std::optional<std::string>& error) {
    if (error) {
        platform::log::Error("Ad consent: the consent information could not be updated: {}", *error);
        return;
    }
    platform::Ref<AdsInitializer> self = this;
    GetWorld().Get<platform::AdConsent>().LoadAndShowConsentFormIfRequired(
        [self](std::optional<std::string> formError) {
            if (AdsInitializer* initializer = self.Get()) initializer->OnConsentFormDismissed(formError);
        });
}

void AdsInitializer::OnConsentFormDismissed(const std::optional<std::string>& error) {
    const bool canRequestAds = GetWorld().Get<platform::AdConsent>().CanRequestAds();
    platform::log::Info("CanRequestAds:{}", canRequestAds ? "True" : "False");
    if (error) {
        platform::log::Error("Ad consent: the consent form failed: {}", *error);
        return;
    }
    if (!canRequestAds || started_) return;
    // Raised before Initialize is called rather than in its answer, so a second dismissal that
    // comes while the SDK is still starting is stopped too.
    started_ = true;
    platform::Ref<AdsInitializer> self = this;
    GetWorld().Get<platform::AdvertisingSdk>().Initialize([self] {
        if (AdsInitializer* initializer = self.Get()) initializer->IsInitialized = true;
    });
}

}  // namespace quill
