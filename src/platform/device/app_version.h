// AppVersion: the version of this build, as the project declares it.
#pragma once

#include <string_view>

namespace quill::platform {

class AppVersion {
public:
    // "major.minor.patch" from the build ("1.0.0").
    static std::string_view Text();
};

}  // namespace quill::platform
