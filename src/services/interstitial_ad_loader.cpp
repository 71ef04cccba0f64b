// InterstitialAdLoader: the load, the show and the completion of the interstitial slot.
#include "services/interstitial_ad_loader.h"

#include "build_config.h"
#include "platform/log/log.h"
#include "platform/scene/ref.h"
#include "platform/sdk/advertising.h"
#include "services/ads_initializer.h"

namespace quill {

using platform::AdError;
using platform::FullScreenAd;

// Keeps one interstitial advert ready ahead of need and asks for another after each completed
// request. Loading starts once AdsInitializer reports the SDK ready; ShowInterstitialAd hands over
// to the base class's ShowRoutine, which calls back into CanShowSlot, LoadSlot and PresentSlot.
// The advert's closed and failed events lead to CompleteAd, so the outcome reaches callers through
// OnAdCompleteHandler and not as a return value.
void InterstitialAdLoader::OnSingletonCreate() {
    interstitialAdUnitId = QUILL_AD_UNIT_ID_INTERSTITIAL;
}

void InterstitialAdLoader::OnFirstRun() {
    StartRoutine(LoadWhenInitialized());
}

platform::Routine InterstitialAdLoader::LoadWhenInitialized() {
    // A missing initializer counts as not ready, so the order in which the two components start
    // does not matter.
    co_await platform::Wait::UntilLocal([] {
        const AdsInitializer* initializer = AdsInitializer::TryInst();
        return initializer && initializer->IsInitialized;
    });
    LoadInterstitialAd();
}

void InterstitialAdLoader::ResetInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd.reset();
}

void InterstitialAdLoader::LoadInterstitialAd() {
    // The old advert goes before the service is looked up, so without an SDK, or until the new
    // load answers, the slot is empty and CanShowSlot is false.
    ResetInterstitialAd();
    auto* sdk = GetWorld().TryGet<platform::AdvertisingSdk>();
    if (!sdk) return;
    platform::Ref<InterstitialAdLoader> self = this;
    sdk->Load(platform::FullScreenAdKind::Interstitial, interstitialAdUnitId,
              [self](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                  InterstitialAdLoader* loader = self.Get();
                  if (!loader) {
                      // With the loader gone nobody would take over this advert, so it is
                      // destroyed here.
                      if (ad) ad->Destroy();
                      return;
                  }
                  if (!ad || error) {
                      platform::log::Error("interstitial ad failed to load an ad with error : {}",
                                           error ? error->message : "no advert");
                      return;
                  }
                  platform::log::Info("Interstitial ad loaded with response : {}", ad->ResponseInfo());
                  // Both handlers keep a plain pointer to the loader and are registered with the
                  // loader as their owner, which ties them to its lifetime.
                  ad->OnAdFullScreenContentClosed.Add(
                      *loader, [loader] { loader->CompleteAd(MyAdResult::Succeeded); });
                  ad->OnAdFullScreenContentFailed.Add(
                      *loader, [loader](const AdError&) { loader->CompleteAd(MyAdResult::FailedToShow); });
                  // A load that crossed a newer one: the newer one's advert wins.
                  if (loader->interstitialAd) loader->interstitialAd->Destroy();
                  loader->interstitialAd = std::move(ad);
              });
}

void InterstitialAdLoader::ShowInterstitialAd(InterstitialAdTypeKey key) {
    // Holds the latest key asked for, even when another request is in progress and ShowRoutine
    // ends without presenting anything for this one.
    interstitialAdTypeKey = key;
    StartRoutine(ShowRoutine(key));
}

bool InterstitialAdLoader::CanShowSlot(InterstitialAdTypeKey) const {
    return interstitialAd && interstitialAd->CanShowAd();
}

void InterstitialAdLoader::PresentSlot(InterstitialAdTypeKey) {
    // Needs a loaded advert: the pointer is not checked here. ShowRoutine calls this directly
    // after CanShowSlot returned true, with no wait between the two.
    interstitialAd->Show(nullptr);
}

void InterstitialAdLoader::CompleteAd(MyAdResult result) {
    CompleteAdCore(result);
}

}  // namespace quill
