// Identification of the platform the game runs on, overridable for tests and by --platform.
#pragma once

#include <optional>
#include <string_view>

namespace quill::platform {

class World;

enum class PlatformKind { Android, iOS, Desktop, Editor };

class Platform {
public:
    // The platform the live world was told it runs on, else the platform this binary was built for.
    static PlatformKind Current();
    // For tests and --platform; lasts as long as the world.
    static void Override(World& world, std::optional<PlatformKind> kind);
    static bool IsAndroid() { return Current() == PlatformKind::Android; }

    static std::string_view Name(PlatformKind kind);
    // "android", "ios", "desktop", "editor" (any case) -> kind.
    static std::optional<PlatformKind> Parse(std::string_view text);
};

}  // namespace quill::platform
