// The device services every world starts with: haptics, URL opener, network reachability, local
// notifications, analytics, remote settings and the advertising consent. Each is a system of the world
// (World::Get<Haptics>() ...), so a phone build or a test swaps one with World::Set<Haptics>(...) and nothing
// leaks between worlds.
#pragma once

#include "platform/device/haptics.h"
#include "platform/device/reachability.h"
#include "platform/device/url_opener.h"

#include <filesystem>

namespace quill::platform {

class World;

// Registers the desktop backends (notifications and analytics in memory only).
void InstallDefaultDeviceServices(World& world);

// Replaces the notifications and analytics with the desktop backends that keep their files in `dataDir`.
void InstallDataDirServices(World& world, const std::filesystem::path& dataDir);

}  // namespace quill::platform
