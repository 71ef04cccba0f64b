// The device services every world starts with: haptics, URL opener and network reachability. Each is a
// system of the world (World::Get<Haptics>() ...), so a phone build or a test swaps one with
// World::Set<Haptics>(...) and nothing leaks between worlds.
#pragma once

#include "platform/device/haptics.h"
#include "platform/device/reachability.h"
#include "platform/device/url_opener.h"

namespace quill::platform {

class World;

// Registers the desktop backends.
void InstallDefaultDeviceServices(World& world);

}  // namespace quill::platform
