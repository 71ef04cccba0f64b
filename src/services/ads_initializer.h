// AdsInitializer: settles the player's advertising consent, then starts the advertising SDK.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/singleton_component.h"

namespace quill {

class AdsInitializer : public platform::SingletonComponent<AdsInitializer> {
public:
    std::vector<std::string> deviceIds;
    // Set once the advertising SDK reports that its initialization is complete.
    bool IsInitialized = false;

protected:
    void OnFirstRun() override;

private:
    void OnConsentInfoUpdated(const std::optional<std::string>& error);
    void OnConsentFormDismissed(const std::optional<std::string>& error);
    // Only the first run's consent check starts the SDK: a second answer must not start it twice.
    bool started_ = false;
};

}  // namespace quill
