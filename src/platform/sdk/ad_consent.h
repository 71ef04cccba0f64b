// AdConsent: the advertising consent the consent SDK keeps for the player (information update, a form when
// one is required, the verdict on whether adverts may be requested, a reset), and the desktop stand-in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quill::platform {

enum class AdConsentStatus { Unknown, Required, NotRequired, Obtained };

class AdConsent {
public:
    // An error text, or nullopt on success.
    using Done = std::function<void(std::optional<std::string> error)>;
    virtual ~AdConsent() = default;
    virtual AdConsentStatus Status() const = 0;
    // Refreshes the consent information (default request parameters); `done` is called once.
    virtual void RequestConsentInfoUpdate(Done done) = 0;
    // Shows the consent form if one is required; `done` is called once it is dismissed or was not needed.
    virtual void LoadAndShowConsentFormIfRequired(Done done) = 0;
    virtual bool CanRequestAds() const = 0;
    // Forgets the stored answer, so the consent form is asked again on the next start.
    virtual void Reset() = 0;
    // How many times Reset was called in this run (tests, the debug read-out).
    int64_t ResetCount() const { return resets_; }

protected:
    int64_t resets_ = 0;
};

// A stand-in for a consent SDK: desktops have no consent form, so by default no consent is required and
// adverts may be requested. Tests and scripts can make consent required (answered by `answerAccepts`, as a
// player's accept or decline) or make either step fail.
class DesktopAdConsent final : public AdConsent {
public:
    bool requireConsent = false;
    bool answerAccepts = true;
    std::optional<std::string> infoUpdateError;
    std::optional<std::string> formError;

    AdConsentStatus Status() const override { return status_; }
    void RequestConsentInfoUpdate(Done done) override;
    void LoadAndShowConsentFormIfRequired(Done done) override;
    bool CanRequestAds() const override;
    void Reset() override;

    int FormsShown() const { return formsShown_; }

private:
    AdConsentStatus status_ = AdConsentStatus::Unknown;
    bool declined_ = false;
    int formsShown_ = 0;
};

}  // namespace quill::platform
