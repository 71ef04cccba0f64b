// Scenes (named trees of root objects), templates, and the manager that loads scenes and runs hooks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    explicit SceneManager(World& world);
    ~SceneManager();

    World& GetWorld() const { return world_; }

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Replaces the loaded scene at the end of this frame: every object of the old scene is destroyed
    // (with its destroy hooks) except the surviving ones; then the new scene is built. Unknown names
    // are logged and ignored.
    void LoadScene(const std::string& name);
    // The same, at once (start-up and tests, outside the frame's hooks).
    bool LoadSceneNow(const std::string& name);
    Scene* ActiveScene() const { return active_.get(); }
    Scene& SurvivingScene() { return surviving_; }

    // A new, empty, active object: a root of the active scene, or a child of `parent`.
    Object* CreateObject(std::string name, Object* parent = nullptr);
    Object* Instantiate(const Template& tmpl, Object* parent = nullptr);
    // Keeps the object's whole root tree across scene loads.
    void MarkSurviving(Object& object);

    // Every live object of the active scene then the surviving ones, in tree order.
    void ForEachObject(const std::function<void(Object&)>& visit, bool includeInactive = true) const;
    Object* FindObject(std::string_view name, bool includeInactive = false) const;
    template <typename T>
    T* FindComponent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;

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
};

}  // namespace quill::platform

#include "platform/scene/object.h"

namespace quill::platform {

template <typename T>
T* SceneManager::FindComponent(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](Object& o) {
            if (found) return;
            if (!includeInactive && !o.ActiveInHierarchy()) return;
            found = o.GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <typename T>
std::vector<T*> SceneManager::FindComponents(bool includeInactive) const {
    std::vector<T*> found;
    ForEachObject(
        [&](Object& o) {
            if (!includeInactive && !o.ActiveInHierarchy()) return;
            for (const auto& c : o.Components()) {
                if (c->IsDestroyed()) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
            }
        },
        includeInactive);
    return found;
}

}  // namespace quill::platform
