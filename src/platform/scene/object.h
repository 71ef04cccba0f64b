// Object: a named node of a scene tree with tag, layer, active flag, transform, children and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/transform.h"

namespace quill::platform {

class Component;
class Scene;
class SceneManager;
class World;

class Object {
public:
    Object(SceneManager& manager, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    uint64_t Id() const { return id_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Turning an object on or off runs enable / disable hooks in its subtree (and creation hooks of
    // components that have never been in an active hierarchy).
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    Object* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Object* Child(size_t index) const { return children_.at(index).get(); }
    // nullptr makes the object a root of its current scene. `worldPositionStays` keeps its world pose.
    void SetParent(Object* parent, bool worldPositionStays = true);
    bool IsDescendantOf(const Object& ancestor) const;
    // First object named `name` in this subtree (excluding this one), in tree order.
    Object* FindChild(std::string_view name, bool includeInactive = true) const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;  // this object first
    template <typename T>
    T* GetComponentInParent() const;  // this object first
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Destruction is deferred to the end of the frame; the object counts as gone at once.
    bool IsDestroyed() const { return destroyPending_; }

    Scene* GetScene() const;
    SceneManager& Manager() const { return manager_; }
    World& GetWorld() const;

private:
    friend class SceneManager;
    friend class Scene;
    Component* AttachComponent(std::unique_ptr<Component> component);

    SceneManager& manager_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    uint64_t id_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    uint64_t order_ = 0;      // position in tree order, kept by the scene manager
    Transform transform_;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace quill::platform

#include "platform/scene/component.h"

namespace quill::platform {

template <typename T, typename... Args>
T* Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

template <typename T>
T* Object::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
T* Object::GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_) {
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !ActiveInHierarchy()) return found;
    for (const auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    for (const auto& child : children_) {
        auto more = child->GetComponentsInChildren<T>(includeInactive);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

}  // namespace quill::platform
