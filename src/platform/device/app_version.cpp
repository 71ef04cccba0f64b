// The build's version string.
#include "platform/device/app_version.h"

#include "build_config.h"

namespace quill::platform {

std::string_view AppVersion::Text() {
    return QUILL_VERSION;
}

}  // namespace quill::platform
