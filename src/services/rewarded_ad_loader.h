// RewardedAdLoader: keeps one rewarded advert loaded for each of its two slots and shows one on request.
#pragma once

#include <memory>
#include <string>

#include "services/full_screen_ad_loader.h"

namespace quill::platform {
class FullScreenAd;
}

namespace quill {

// The base class works in terms of keys, and the protected overrides turn each key into one of the
// two slots, its advert and its load.
class RewardedAdLoader : public FullScreenAdLoader<RewardedAdLoader, RewardedAdTypeKey> {
public:
    // Null until a load succeeds, and again from the start of each reload.
    std::shared_ptr<platform::FullScreenAd> adsGiftRewardedAd;
    std::shared_ptr<platform::FullScreenAd> miniGameRewardedAd;
    std::string adsGiftAdUnitId;
    std::string miniGameAdUnitId;
    // Set by BeginProcess and put back to NoKey by ReloadAfterCompletion. CompleteAd receives only
    // a result, so this field is what tells the reload which slot was used.
    RewardedAdTypeKey executingMyRewardedAdTypeKey = RewardedAdTypeKey::NoKey;

    void LoadRewardedAd(RewardedAdTypeKey key);
    void ShowRewardedAd(RewardedAdTypeKey key);
    void CompleteAd(MyAdResult result);

    // Any key but AdsGift and MiniGame throws std::invalid_argument("Unknown RewardedAdTypeKey").
    platform::FullScreenAd* GetRewardedAd(RewardedAdTypeKey key) const;
    // Overwrites the slot without calling Destroy on an advert already there, so call
    // ResetRewardedAd first, as the load callback does.
    void SetRewardedAd(RewardedAdTypeKey key, std::shared_ptr<platform::FullScreenAd> ad);
    void ResetRewardedAd(RewardedAdTypeKey key);
    const std::string& GetAdUnitId(RewardedAdTypeKey key) const;

protected:
    void OnSingletonCreate() override;
    void OnFirstRun() override;
    void OnSingletonDestroy() override;

    bool CanShowSlot(RewardedAdTypeKey key) const override;
    void LoadSlot(RewardedAdTypeKey key) override { LoadRewardedAd(key); }
    void PresentSlot(RewardedAdTypeKey key) override;
    // Must run before the advert completes, or ReloadAfterCompletion finds NoKey and reloads
    // nothing.
    void BeginProcess(RewardedAdTypeKey key) override { executingMyRewardedAdTypeKey = key; }
    void ReloadAfterCompletion() override;

private:
    std::shared_ptr<platform::FullScreenAd>& Slot(RewardedAdTypeKey key);
    const std::shared_ptr<platform::FullScreenAd>& Slot(RewardedAdTypeKey key) const;
    platform::Routine LoadWhenInitialized();
};

}  // namespace quill
