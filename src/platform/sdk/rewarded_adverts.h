// RewardedAdverts: what the game asks of a rewarded-advert service (show one for a slot, hear how it
// ended), and the desktop stand-in used until a real advertising layer is attached.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quill::platform {

enum class RewardedAdvertOutcome : int32_t { Watched, NoInternet, FailedToLoad, FailedToShow };

class RewardedAdverts {
public:
    using Done = std::function<void(RewardedAdvertOutcome)>;
    virtual ~RewardedAdverts() = default;
    // Shows a rewarded advert for `slot` once one is ready; `done` hears how it ended, exactly once.
    virtual void Show(std::string_view slot, Done done) = 0;
};

// A stand-in, not an advertising layer: there is no advert to show on a desktop yet, so every request
// ends at once with `outcome` (watched, unless a test asks for a failure). Requests are counted.
class StandInRewardedAdverts final : public RewardedAdverts {
public:
    RewardedAdvertOutcome outcome = RewardedAdvertOutcome::Watched;

    void Show(std::string_view slot, Done done) override;

    int Requests() const { return requests_; }
    const std::string& LastSlot() const { return lastSlot_; }

private:
    int requests_ = 0;
    std::string lastSlot_;
};

}  // namespace quill::platform
