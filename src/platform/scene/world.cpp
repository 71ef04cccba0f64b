// The world: services, scenes and routines for one run of the game (or one test).
#include "platform/scene/world.h"

#include <algorithm>
#include <cstdlib>

#include "platform/device/device_services.h"
#include "platform/l10n/string_tables.h"
#include "platform/log/log.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/time/device_clock.h"
#include "platform/tween/tween_manager.h"

namespace quill::platform {
namespace {
// Brings a world up and takes it down in a fixed order. Construction makes it current, installs
// device services, then builds resources, routines, tweens and scenes; destruction runs the scenes
// first, then the registered systems from newest to oldest. The pointer and counter below are
// process-wide and unlocked, so worlds belong on one thread.
World* g_current = nullptr;
uint64_t g_worldsMade = 0;
}  // namespace

World::World(WorldOptions options)
    : serial_(++g_worldsMade),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<SystemClock>()),
      store_(options.store ? std::move(options.store) : std::make_unique<SettingsStore>()),
      strings_(std::move(options.strings)),
      random_(options.randomSeed != 0 ? options.randomSeed : std::random_device{}()),
      releaseVerticesWithoutRenderer_(options.releaseVerticesWithoutRenderer) {
    if (g_current) log::Warn("A second world was created while one is live; the new one becomes current");
    g_current = this;
    // Resources, routines, tweens and scenes are still null here, so code called from this line
    // must not use them.
    InstallDefaultDeviceServices(*this);
    resources_ = std::make_unique<Resources>(*this);
    routines_ = &Set<RoutineScheduler>(std::make_unique<RoutineScheduler>(time_));
    tweens_ = &Set<TweenManager>(std::make_unique<TweenManager>(*this));
    scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
    // Components run their destroy hooks while every system is still there.
    scenes_->DestroyEverything();
    scenes_.reset();
    // Each system may still use those registered before it.
    while (!systems_.empty()) {
        // The index entry goes first, so a lookup made while this system is destroyed finds
        // nothing instead of a dying object.
        systemIndex_.erase(systems_.back().first);
        systems_.pop_back();
    }
    routines_ = nullptr;
    tweens_ = nullptr;
    // A world made later may already be current; destroying the older one must leave it so.
    if (g_current == this) g_current = nullptr;
}

World* World::Current() {
    return g_current;
}

void World::MissingSystem(const std::type_info& type) {
    log::Error("The world has no {} system and cannot make one; it must be registered first", type.name());
    std::abort();
}

size_t World::UnloadUnusedAssets() {
    purged_ = 0;
    // Each cache's wrapper adds its count to purged_: two caches dropping 3 and 4 assets give 7.
    assetCaches_.Invoke();
    log::Info("Unloaded {} unused assets", purged_);
    return purged_;
}

}  // namespace quill::platform
