// The desktop defaults of the device services.
#include "platform/device/device_services.h"

#include <memory>

#include "platform/scene/world.h"
#include "platform/sdk/ad_consent.h"
#include "platform/sdk/advertising.h"
#include "platform/sdk/desktop_analytics.h"
#include "platform/sdk/local_notifications.h"
#include "platform/sdk/remote_settings.h"

namespace quill::platform {

// Fills a world with the desktop services, each registered under its interface type, so game code
// asks for the interface and never names the backend. The advertising and analytics services keep
// a pointer or reference to the world, so they must not be used after it is gone.
// InstallDataDirServices then swaps in file-backed versions of two of them, so it has to run
// second.
void InstallDefaultDeviceServices(World& world) {
    world.Set<Haptics>(std::make_unique<DesktopHaptics>());
    world.Set<UrlOpener>(std::make_unique<SdlUrlOpener>());
    world.Set<Reachability>(std::make_unique<InterfaceReachability>());
    world.Set<LocalNotifications>(std::make_unique<DesktopNotifications>());
    world.Set<AdConsent>(std::make_unique<DesktopAdConsent>());
    world.Set<AdvertisingSdk>(std::make_unique<StandInAdvertising>(StandInAdSettings{}, &world));
    // No address: every fetch answers with the defaults until the game is given one.
    world.Set<RemoteSettings>(std::make_unique<HttpRemoteSettings>(HttpRemoteSettingsOptions{}));
    world.Set<Analytics>(
        std::make_unique<DesktopAnalytics>(std::filesystem::path(), std::filesystem::path(),
                                           [&world] { return world.Clock().NowUnixSeconds(); }));
}

void InstallDataDirServices(World& world, const std::filesystem::path& dataDir) {
    // Notifications get this one reading of the clock, while analytics gets a function that reads
    // the clock again whenever it is called.
    const int64_t now = world.Clock().NowUnixSeconds();
    world.Set<LocalNotifications>(
        std::make_unique<DesktopNotifications>(DesktopNotifications::FileIn(dataDir), now));
    world.Set<Analytics>(std::make_unique<DesktopAnalytics>(
        DesktopAnalytics::EventsFileIn(dataDir), DesktopAnalytics::CrashFileIn(dataDir),
        [&world] { return world.Clock().NowUnixSeconds(); }));
}

}  // namespace quill::platform
