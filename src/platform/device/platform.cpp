// Platform identification.
#include "platform/device/platform.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/scene/world.h"

namespace quill::platform {
namespace {

// Decides the platform from two sources: an override kept as a system of the world, and a choice
// fixed at compile time. Override writes the record that Current looks up in the current world, so
// it shows only while that world is the current one.
struct PlatformOverride {
    std::optional<PlatformKind> kind;
};

constexpr PlatformKind BuiltFor() {
#if defined(__ANDROID__)
    return PlatformKind::Android;
#elif defined(__APPLE__) && defined(__MACH__) && defined(QUILL_IOS)
    return PlatformKind::iOS;
#else
    return PlatformKind::Desktop;
#endif
}

}  // namespace

PlatformKind Platform::Current() {
    World* world = World::Current();
    const PlatformOverride* set = world ? world->TryGet<PlatformOverride>() : nullptr;
    // An empty kind counts as no override, so passing std::nullopt to Override brings back the
    // built-in answer.
    return set && set->kind ? *set->kind : BuiltFor();
}

void Platform::Override(World& world, std::optional<PlatformKind> kind) {
    world.Get<PlatformOverride>().kind = kind;
}

std::string_view Platform::Name(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Android:
            return "android";
        case PlatformKind::iOS:
            return "ios";
        case PlatformKind::Desktop:
            return "desktop";
        case PlatformKind::Editor:
            return "editor";
    }
    return "desktop";
}

std::optional<PlatformKind> Platform::Parse(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Matching against Name keeps the spellings in one place, but a new kind must also join this
    // list or its name will not parse.
    for (auto kind :
         {PlatformKind::Android, PlatformKind::iOS, PlatformKind::Desktop, PlatformKind::Editor}) {
        if (lower == Name(kind)) return kind;
    }
    return std::nullopt;
}

}  // namespace quill::platform
