// Reading the latest version from the remote settings.
#include "services/my_remote_config.h"

#include "platform/scene/world.h"
#include "platform/sdk/remote_settings.h"
#include "services/version_check_loading.h"

namespace quill {

void MyRemoteConfig::OnSingletonCreate() {
    auto& remote = GetWorld().Get<platform::RemoteSettings>();
    // Owned by this component: an answer after the garden has gone calls nothing.
    remote.FetchCompleted.Add(*this,
                              [this](const platform::RemoteSettingsResponse& r) { ApplyRemoteSettings(r); });
    remote.Fetch({}, {});
}

void MyRemoteConfig::ApplyRemoteSettings(const platform::RemoteSettingsResponse& response) {
    if (response.origin == platform::RemoteSettingsOrigin::Default) {
        latestVersion = DefaultVersion;
    } else {
        latestVersion = GetWorld().Get<platform::RemoteSettings>().GetString(VersionKey).value_or("");
    }
    if (VersionCheckLoading* cover = VersionCheckLoading::TryInst()) cover->SetLatestVersion(latestVersion);
}

}  // namespace quill
