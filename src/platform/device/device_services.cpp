// The desktop defaults of the device services.
#include "platform/device/device_services.h"

namespace quill::platform {

DeviceServices::DeviceServices()
    : haptics_(std::make_unique<DesktopHaptics>()),
      urlOpener_(std::make_unique<SdlUrlOpener>()),
      reachability_(std::make_unique<InterfaceReachability>()) {}

DeviceServices::~DeviceServices() = default;

}  // namespace quill::platform
