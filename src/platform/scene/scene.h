// Scenes (named trees of root objects), templates, and the manager that loads scenes and runs hooks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/multicast.h"
#include "platform/scene/template.h"

namespace quill::platform {

class Component;
class Object;
class World;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<Object>>& Roots() const { return roots_; }

private:
    friend class SceneManager;
    friend class Object;
    std::string name_;
    std::vector<std::unique_ptr<Object>> roots_;
};

class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    static constexpr const char* SurvivingSceneName = "Surviving";
    static constexpr int MaxLoadsPerFrame = 4;

    explicit SceneManager(World& world);
    ~SceneManager();

    World& GetWorld() const { return world_; }

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Replaces the loaded scene at the end of this frame: every object of the old scene is destroyed
    // (with its destroy hooks) except the surviving ones; then the new scene is built. Unknown names
    // are logged and ignored.
    void LoadScene(const std::string& name);
    // The same, at once when no frame is running (start-up, tests between frames). While a frame runs (from
    // a hook, a routine, a button, a tween or a timer) it is LoadScene: freeing the scene then would free
    // the code that asked. True when the name is known.
    bool LoadSceneNow(const std::string& name);
    Scene* ActiveScene() const { return active_.get(); }
    // Raised with the scene's name once a scene has been built and its components created, before their
    // first run. Handlers on surviving objects pass their owner.
    Multicast<const std::string&> sceneLoaded;
    Scene& SurvivingScene() { return surviving_; }

    // A new, empty, active object: a root of the active scene, or a child of `parent`.
    Object* CreateObject(std::string name, Object* parent = nullptr);
    Object* Instantiate(const Template& tmpl, Object* parent = nullptr);
    // Keeps the object's whole root tree across scene loads.
    void MarkSurviving(Object& object);

    // Every live object of the active scene then the surviving ones, in tree order.
    void ForEachObject(const std::function<void(Object&)>& visit, bool includeInactive = true) const;
    Object* FindObject(std::string_view name, bool includeInactive = false) const;
    // Components of type T (or derived) on objects not queued for destruction, in tree order; only those on
    // active objects unless `includeInactive`. Served from per-type lists, not by walking the tree.
    template <typename T>
    T* FindComponent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;
    // FindComponent for a type named at run time (the singleton look-up): `matches` accepts components of
    // the type or derived from it.
    Component* FindComponentOfType(std::type_index type, bool (*matches)(Component*),
                                   bool includeInactive = false) const {
        std::vector<Component*> found;
        CollectOfType(type, matches, includeInactive, found);
        return found.empty() ? nullptr : found.front();
    }
    // Allocated objects and components by id (queued ones included), or nullptr once freed.
    Object* FindObjectById(uint64_t id) const;
    Component* FindComponentById(uint64_t id) const;
    // Components whose enable hook ran and whose disable hook has not, in tree order.
    size_t LiveComponentCount() const { return live_.size(); }

    // Frame steps 2, 3 and 6.
    void RunFirstRuns();
    void RunFrameHooks();
    void EndOfFrame();

    enum class Notification { Background, Foreground, FocusLost, FocusGained, Quit, LowMemory };
    void Broadcast(Notification notification);

    // Destroys every object of every scene at once (quit and world teardown).
    void DestroyEverything();

    // Used by Object, Component and Destroy().
    void QueueDestroy(Object& object);
    void QueueDestroy(Component& component);
    void OnComponentAttached(Component& component);
    void OnActiveChanged(Object& root, bool nowActive);
    void OnComponentEnabledChanged(Component& component);
    uint64_t NextObjectId() { return nextObjectId_++; }
    void OnTreeChanged() { orderDirty_ = true; }
    // True while first runs, frame hooks or notifications are being dispatched.
    bool InHooks() const { return hookDepth_ > 0; }
    // Set by the frame loop from the frame's first step to the end of its end-of-frame step.
    void SetFrameRunning(bool running) { frameRunning_ = running; }
    bool FrameRunning() const { return frameRunning_; }

private:
    void Activate(Component& c);
    void Deactivate(Component& c);
    void Awaken(Component& c);  // OnCreate then OnEnable, or defers them while building
    void DestroyNow(Object& object);
    void DestroyComponentNow(Component& component);
    void DetachAndFree(Object& object);
    void ProcessDestroyQueue();
    void CollectLive(std::vector<Component*>& out) const;
    void BuildScene(const std::string& name);
    void SetLive(Component& c, bool live);
    void Forget(Object& object);  // drops the object and its components from every index
    void ForgetComponent(Component& c);
    void RefreshOrder() const;
    void SortLive() const;
    static bool ByTreeOrder(const Component* a, const Component* b);
    static bool Gone(const Component* c);
    using Matcher = bool (*)(Component*);
    void CollectOfType(std::type_index type, Matcher matches, bool includeInactive,
                       std::vector<Component*>& out) const;

    World& world_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::unique_ptr<Scene> active_;
    Scene surviving_{SurvivingSceneName};
    std::optional<std::string> pendingLoad_;
    int buildDepth_ = 0;
    std::vector<Component*> deferredAwaken_;
    std::vector<Object*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    uint64_t nextObjectId_ = 1;
    bool tearingDown_ = false;
    int hookDepth_ = 0;
    bool frameRunning_ = false;
    uint64_t freedCount_ = 0;  // components freed so far

    // Indexes, kept on attach, enable/disable and destruction.
    std::unordered_map<uint64_t, Object*> objectsById_;
    std::unordered_map<uint64_t, Component*> componentsById_;
    std::unordered_map<std::type_index, std::vector<Component*>> byType_;  // by dynamic type
    std::vector<std::type_index> typesInOrder_;                            // keys of byType_, as first seen
    struct TypeQuery {
        std::vector<signed char> verdicts;  // per entry of typesInOrder_: -1 untested, 0 no, 1 matches
        size_t untested = 0;
        std::vector<const std::vector<Component*>*> buckets;  // the matching ones
    };
    mutable std::unordered_map<std::type_index, TypeQuery> queries_;
    mutable std::vector<Component*> live_;
    mutable std::vector<Component*> frameList_;  // live, started, with a frame hook
    std::vector<Component*> firstRunPending_;
    mutable bool orderDirty_ = true;
    mutable bool liveUnsorted_ = false;
    mutable bool frameListStale_ = true;
};

}  // namespace quill::platform

#include "platform/scene/object.h"

namespace quill::platform {

template <typename T>
T* SceneManager::FindComponent(bool includeInactive) const {
    std::vector<Component*> found;
    CollectOfType(
        typeid(T), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }, includeInactive, found);
    return found.empty() ? nullptr : dynamic_cast<T*>(found.front());
}

template <typename T>
std::vector<T*> SceneManager::FindComponents(bool includeInactive) const {
    std::vector<Component*> found;
    CollectOfType(
        typeid(T), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }, includeInactive, found);
    std::vector<T*> typed;
    typed.reserve(found.size());
    for (Component* c : found) typed.push_back(dynamic_cast<T*>(c));
    return typed;
}

}  // namespace quill::platform
