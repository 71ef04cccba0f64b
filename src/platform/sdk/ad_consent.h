// AdConsent: the advertising consent the consent SDK keeps for the player, behind an interface; the desktop's
// stand-in, which has no consent form to show.
#pragma once

#include <cstdint>

namespace quill::platform {

enum class AdConsentStatus { Unknown, Required, NotRequired, Obtained };

class AdConsent {
public:
    virtual ~AdConsent() = default;
    virtual AdConsentStatus Status() const = 0;
    // Forgets the stored answer, so the consent form is asked again on the next start.
    virtual void Reset() = 0;
    // How many times Reset was called in this run (tests, the debug read-out).
    int64_t ResetCount() const { return resets_; }

protected:
    int64_t resets_ = 0;
};

// Stand-in until the advertising layer brings the real consent flow: desktops ask no consent, so the status
// reads "not required" and a reset only forgets that (logged).
class DesktopAdConsent final : public AdConsent {
public:
    AdConsentStatus Status() const override { return status_; }
    void Reset() override;

private:
    AdConsentStatus status_ = AdConsentStatus::NotRequired;
};

}  // namespace quill::platform
