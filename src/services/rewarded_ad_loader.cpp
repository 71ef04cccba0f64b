// RewardedAdLoader: the loads, the shows and the completions of the two rewarded slots.
#include "services/rewarded_ad_loader.h"

#include <stdexcept>

#include "build_config.h"
#include "platform/log/log.h"
#include "platform/scene/ref.h"
#include "platform/sdk/advertising.h"
#include "services/ads_initializer.h"

namespace quill {

using platform::AdError;
using platform::FullScreenAd;

// The ids have to be in place before the first LoadRewardedAd, which reads them through
// GetAdUnitId.
void RewardedAdLoader::OnSingletonCreate() {
    adsGiftAdUnitId = QUILL_AD_UNIT_ID_ADS_GIFT;
    miniGameAdUnitId = QUILL_AD_UNIT_ID_MINI_GAME;
}

void RewardedAdLoader::OnFirstRun() {
    StartRoutine(LoadWhenInitialized());
}

void RewardedAdLoader::OnSingletonDestroy() {
    ResetRewardedAd(RewardedAdTypeKey::AdsGift);
    ResetRewardedAd(RewardedAdTypeKey::MiniGame);
}

platform::Routine RewardedAdLoader::LoadWhenInitialized() {
    // The initializer is looked up again on each check, so one that does not exist yet simply
    // counts as not ready, and no pointer is kept across the wait.
    co_await platform::Wait::UntilLocal([] {
        const AdsInitializer* initializer = AdsInitializer::TryInst();
        return initializer && initializer->IsInitialized;
    });
    LoadRewardedAd(RewardedAdTypeKey::AdsGift);
    LoadRewardedAd(RewardedAdTypeKey::MiniGame);
}

// Returns a reference to the member itself, so callers can replace or clear the slot through it.
// NoKey, or a value outside the enum, leaves the switch and reaches the throw.
std::shared_ptr<FullScreenAd>& RewardedAdLoader::Slot(RewardedAdTypeKey key) {
    switch (key) {
        case RewardedAdTypeKey::AdsGift:
            return adsGiftRewardedAd;
        case RewardedAdTypeKey::MiniGame:
            return miniGameRewardedAd;
        case RewardedAdTypeKey::NoKey:
            break;
    }
    throw std::invalid_argument("Unknown RewardedAdTypeKey");
}

// Shares the one switch with the other overload. The cast holds because that overload only picks a
// member and changes nothing.
const std::shared_ptr<FullScreenAd>& RewardedAdLoader::Slot(RewardedAdTypeKey key) const {
    return const_cast<RewardedAdLoader*>(this)->Slot(key);
}

// The pointer is borrowed: null for an empty slot, and not to be kept across a reset or reload of
// that slot.
FullScreenAd* RewardedAdLoader::GetRewardedAd(RewardedAdTypeKey key) const {
    return Slot(key).get();
}

void RewardedAdLoader::SetRewardedAd(RewardedAdTypeKey key, std::shared_ptr<FullScreenAd> ad) {
    Slot(key) = std::move(ad);
}

// Destroy is called on the advert before the slot lets go of it, since other holders of the shared
// pointer may remain. An empty slot is left as it is.
void RewardedAdLoader::ResetRewardedAd(RewardedAdTypeKey key) {
    std::shared_ptr<FullScreenAd>& slot = Slot(key);
    if (slot) slot->Destroy();
    slot.reset();
}

const std::string& RewardedAdLoader::GetAdUnitId(RewardedAdTypeKey key) const {
    switch (key) {
        case RewardedAdTypeKey::AdsGift:
            return adsGiftAdUnitId;
        case RewardedAdTypeKey::MiniGame:
            return miniGameAdUnitId;
        case RewardedAdTypeKey::NoKey:
            break;
    }
    throw std::invalid_argument("Unknown RewardedAdTypeKey");
}

void RewardedAdLoader::LoadRewardedAd(RewardedAdTypeKey key) {
    // The old advert goes before the new one is requested, so CanShowSlot is false until the load
    // succeeds. Without an SDK the slot stays empty.
    ResetRewardedAd(key);
    auto* sdk = GetWorld().TryGet<platform::AdvertisingSdk>();
    if (!sdk) return;
    // The answer may come after the loader is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    platform::Ref<RewardedAdLoader> self = this;
    sdk->Load(platform::FullScreenAdKind::Rewarded, GetAdUnitId(key),
              [self, key](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                  RewardedAdLoader* loader = self.Get();
                  if (!loader) {
                      // With no loader left there is no slot to take the advert, so it is
                      // destroyed here.
                      if (ad) ad->Destroy();
                      return;
                  }
                  // A failed load leaves the slot as it stands, and this callback starts no retry.
                  if (!ad || error) {
                      platform::log::Error("Rewarded ad failed to load an ad with error : {}",
                                           error ? error->message : "no advert");
                      return;
                  }
                  platform::log::Info("Rewarded ad loaded with response : {}", ad->ResponseInfo());
                  // The listeners are added before the advert enters its slot, so it cannot be
                  // shown from there without a way to report its end. They are registered with the
                  // loader as owner, which the raw pointer they capture relies on.
                  ad->OnAdFullScreenContentClosed.Add(
                      *loader, [loader] { loader->CompleteAd(MyAdResult::Succeeded); });
                  ad->OnAdFullScreenContentFailed.Add(
                      *loader, [loader](const AdError&) { loader->CompleteAd(MyAdResult::FailedToShow); });
                  // A load that crossed a newer one: the newer one's advert wins.
                  loader->ResetRewardedAd(key);
                  loader->SetRewardedAd(key, std::move(ad));
              });
}

// Only starts the routine. The outcome reaches callers through the completion handler, not through
// this call.
void RewardedAdLoader::ShowRewardedAd(RewardedAdTypeKey key) {
    StartRoutine(ShowRoutine(key));
}

bool RewardedAdLoader::CanShowSlot(RewardedAdTypeKey key) const {
    const std::shared_ptr<FullScreenAd>& ad = Slot(key);
    return ad && ad->CanShowAd();
}

void RewardedAdLoader::PresentSlot(RewardedAdTypeKey key) {
    // The slot is dereferenced unchecked, so CanShowSlot must have been true for this key just
    // before. The reward callback only logs; CompleteAd is called by the listeners added at load
    // time.
    Slot(key)->Show([](const platform::AdReward& reward) {
        platform::log::Info("Rewarded ad granted a reward: {0} {1}", reward.amount, reward.type);
    });
}

void RewardedAdLoader::ReloadAfterCompletion() {
    // NoKey means no show was begun, and loading it would throw in Slot. The key is cleared last
    // because the reload still needs it.
    if (executingMyRewardedAdTypeKey != RewardedAdTypeKey::NoKey)
        LoadRewardedAd(executingMyRewardedAdTypeKey);
    executingMyRewardedAdTypeKey = RewardedAdTypeKey::NoKey;
}

void RewardedAdLoader::CompleteAd(MyAdResult result) {
    CompleteAdCore(result);
}

}  // namespace quill
