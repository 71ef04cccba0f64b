// The world: one live per process, owning the services (clock, store, strings, random), the scenes,
// the frame time, and the typed registry of per-world systems (routines, tweens, UI events, navigation
// surfaces, device services, and whatever the game adds: adverts, analytics, notifications, ...).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/input/input.h"
#include "platform/l10n/string_tables.h"
#include "platform/random/random.h"
#include "platform/scene/multicast.h"
#include "platform/store/settings_store.h"
#include "platform/time/device_clock.h"
#include "platform/time/game_time.h"

namespace quill::platform {

class Component;
class Object;
class Resources;
class RoutineScheduler;
class SceneManager;
class TweenManager;

// Display wishes of the game; the windowed backend applies them, the headless one ignores them.
struct DisplaySettings {
    bool vSync = true;
    int targetFrameRate = -1;      // -1: as fast as the backend likes
    float resolutionScale = 1.0f;  // fraction of the window's pixels rendered, scaled up to fill it
    int windowWidth = 540;         // window (screen) size in pixels; headless runs keep the default
    int windowHeight = 960;
};

struct WorldOptions {
    std::unique_ptr<DeviceClock> clock;     // default: the system clock
    std::unique_ptr<SettingsStore> store;   // default: an in-memory store
    std::unique_ptr<StringTables> strings;  // default: none
    uint64_t randomSeed = 0;                // 0: seeded from the device
    // Without a renderer, free each drawable mesh's CPU vertices where an upload would (at the frame's
    // render step): a headless game then holds what a windowed one does. Off keeps them for readers.
    bool releaseVerticesWithoutRenderer = false;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The live world, or nullptr between worlds.
    static World* Current();
    // Distinct for every world of the process, so ids kept from one world never resolve in the next.
    uint64_t Serial() const { return serial_; }

    DeviceClock& Clock() { return *clock_; }
    SettingsStore& Store() { return *store_; }
    bool HasStrings() const { return strings_ != nullptr; }
    StringTables& Strings() { return *strings_; }
    Random& Rng() { return random_; }
    bool ReleasesVerticesWithoutRenderer() const { return releaseVerticesWithoutRenderer_; }
    GameTime& Time() { return time_; }
    const GameTime& Time() const { return time_; }
    SceneManager& Scenes() { return *scenes_; }
    RoutineScheduler& Routines() { return *routines_; }
    TweenManager& Tweens() { return *tweens_; }

    // ---- systems: one per type, for this world only ----
    // The scenes are destroyed first (their destroy hooks still see every system), then the systems in
    // the reverse order of their registration.

    // The system registered as T, or nullptr.
    template <typename T>
    T* TryGet() const {
        auto it = systemIndex_.find(typeid(T));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The system registered as T; one that can be made from the world (or from nothing) is made on first
    // use, anything else must be Set() first.
    template <typename T>
    T& Get() {
        if (T* found = TryGet<T>()) return *found;
        if constexpr (std::is_constructible_v<T, World&>) {
            return Set<T>(std::make_unique<T>(*this));
        } else if constexpr (std::is_default_constructible_v<T>) {
            return Set<T>(std::make_unique<T>());
        } else {
            MissingSystem(typeid(T));
        }
    }
    // Registers `system` as T (an implementation of interface T), replacing any earlier one in its place.
    template <typename T, typename Impl = T>
    Impl& Set(std::unique_ptr<Impl> system) {
        static_assert(std::is_base_of_v<T, Impl>, "the system must implement the type it is registered as");
        Impl& ref = *system;
        T* asT = system.get();
        std::shared_ptr<void> owned(std::move(system));
        auto it = systemIndex_.find(typeid(T));
        if (it != systemIndex_.end()) {
            for (auto& slot : systems_) {
                if (slot.first == std::type_index(typeid(T))) slot.second = std::move(owned);
            }
        } else {
            systems_.emplace_back(typeid(T), std::move(owned));
        }
        systemIndex_[typeid(T)] = asT;
        return ref;
    }

    DisplaySettings& Display() { return display_; }
    Input& GetInput() { return input_; }
    // Sprites by asset path and templates by name (platform/scene/resources.h).
    Resources& GetResources() { return *resources_; }

    // Asks every registered asset cache to drop what nothing references any longer.
    size_t UnloadUnusedAssets();
    // A cache registers a purge function returning how many assets it dropped.
    int AddAssetCache(std::function<size_t()> purge) {
        return assetCaches_.AddUnowned([p = std::move(purge), this] { purged_ += p(); });
    }
    void RemoveAssetCache(int id) { assetCaches_.Remove(id); }

    // Game code asks the application to quit; the app does so at the end of the frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Slots of SingletonComponent<T>; cleared with the world.
    Component*& SingletonSlot(std::type_index type) { return singletonSlots_[type]; }
    // Empties every slot that holds `component`: called as it is freed, whether or not it was ever created.
    void ReleaseSingletonSlots(const Component& component) {
        for (auto& [type, slot] : singletonSlots_) {
            if (slot == &component) slot = nullptr;
        }
    }

    // Invoked for every object just before it is freed (tweens drop their targets, for example).
    Multicast<Object&>& ObjectDestroyed() { return objectDestroyed_; }
    // Invoked for every component just before it is freed, alone or with its object.
    Multicast<Component&>& ComponentDestroyed() { return componentDestroyed_; }

private:
    [[noreturn]] static void MissingSystem(const std::type_info& type);

    uint64_t serial_;
    std::unique_ptr<DeviceClock> clock_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<StringTables> strings_;
    Random random_;
    bool releaseVerticesWithoutRenderer_ = false;
    GameTime time_;
    DisplaySettings display_;
    Input input_;
    Multicast<> assetCaches_;
    size_t purged_ = 0;
    std::unique_ptr<Resources> resources_;  // after assetCaches_: it unregisters its purge when destroyed
    bool quitRequested_ = false;
    std::unordered_map<std::type_index, Component*> singletonSlots_;
    Multicast<Object&> objectDestroyed_;
    Multicast<Component&> componentDestroyed_;
    // Registration order; torn down from the back.
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> systems_;
    std::unordered_map<std::type_index, void*> systemIndex_;
    TweenManager* tweens_ = nullptr;  // registered systems, kept at hand for the frame loop
    RoutineScheduler* routines_ = nullptr;
    // Declared last: the scenes are torn down before the systems they use.
    std::unique_ptr<SceneManager> scenes_;
};

}  // namespace quill::platform
