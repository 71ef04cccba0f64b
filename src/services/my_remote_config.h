// MyRemoteConfig: asks the remote settings for the latest published version and hands it to the start-up
// cover.
#pragma once

#include <string>

#include "platform/scene/singleton_component.h"

namespace quill::platform {
struct RemoteSettingsResponse;
}  // namespace quill::platform

namespace quill {

class MyRemoteConfig : public platform::SingletonComponent<MyRemoteConfig> {
public:
    // The setting that holds the latest published version.
    static constexpr const char* VersionKey = "version";
    // What a fetch that brought nothing and found no cache stands for.
    static constexpr const char* DefaultVersion = "1.0.0";

    std::string latestVersion;

    // Remote or cached values: the "version" text (empty when missing); defaults: "1.0.0". Then hands it
    // to VersionCheckLoading.
    void ApplyRemoteSettings(const platform::RemoteSettingsResponse& response);

protected:
    // Subscribes to the fetch's completion, then fetches with empty user and application attributes.
    void OnSingletonCreate() override;
};

}  // namespace quill
