// The debug switches, kept per world.
#include "debug/debug_flags.h"

#include "platform/scene/world.h"

namespace quill {
namespace {

// Holds the debug switch in the current world rather than in a global, so each world has its own
// value. With no world or no stored settings it reads as off, and setting it without a world does
// nothing.
struct DebugSettings {
    bool debugMode = false;
};

}  // namespace

bool DebugFlags::IsDebugMode() {
    platform::World* world = platform::World::Current();
    const DebugSettings* settings = world ? world->TryGet<DebugSettings>() : nullptr;
    return settings && settings->debugMode;
}

void DebugFlags::SetDebugMode(bool on) {
    if (platform::World* world = platform::World::Current()) world->Get<DebugSettings>().debugMode = on;
}

}  // namespace quill
