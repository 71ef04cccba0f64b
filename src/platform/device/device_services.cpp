// The desktop defaults of the device services.
#include "platform/device/device_services.h"

#include <memory>

#include "platform/scene/world.h"

namespace quill::platform {

void InstallDefaultDeviceServices(World& world) {
    world.Set<Haptics>(std::make_unique<DesktopHaptics>());
    world.Set<UrlOpener>(std::make_unique<SdlUrlOpener>());
    world.Set<Reachability>(std::make_unique<InterfaceReachability>());
}

}  // namespace quill::platform
