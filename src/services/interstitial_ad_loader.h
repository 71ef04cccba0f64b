// InterstitialAdLoader: keeps one interstitial advert loaded and shows it on request.
#pragma once

#include <memory>
#include <string>

#include "services/full_screen_ad_loader.h"

namespace quill::platform {
// Declares a loader with a single interstitial slot, which plugs its own load, readiness check and
// presentation into the show routine of FullScreenAdLoader. The key labels a request but does not
// choose an advert: every key shares the same advert and unit id.
class FullScreenAd;
}

namespace quill {

class InterstitialAdLoader : public FullScreenAdLoader<InterstitialAdLoader, InterstitialAdTypeKey> {
public:
    // Null until a load succeeds, and null again from the start of each new load until its advert
    // arrives.
    std::shared_ptr<platform::FullScreenAd> interstitialAd;
    std::string interstitialAdUnitId;
    InterstitialAdTypeKey interstitialAdTypeKey = InterstitialAdTypeKey::NO_KEY;

    void LoadInterstitialAd();
    void ResetInterstitialAd();
    void ShowInterstitialAd(InterstitialAdTypeKey key);
    // Has to be public: the base class calls it through a cast to this type.
    void CompleteAd(MyAdResult result);

    const std::string& GetAdUnitId() const { return interstitialAdUnitId; }
    platform::FullScreenAd* GetInterstitialAd() const { return interstitialAd.get(); }

protected:
    void OnSingletonCreate() override;
    void OnFirstRun() override;
    void OnSingletonDestroy() override { ResetInterstitialAd(); }

    bool CanShowSlot(InterstitialAdTypeKey key) const override;
    void LoadSlot(InterstitialAdTypeKey) override { LoadInterstitialAd(); }
    void PresentSlot(InterstitialAdTypeKey key) override;
    // Must not depend on a routine of this component, because CompleteAdCore stops them all right
    // after this call.
    void ReloadAfterCompletion() override { LoadInterstitialAd(); }

private:
    platform::Routine LoadWhenInitialized();
};

}  // namespace quill
