// Object hierarchy, activation and component attachment.
#include "platform/scene/object.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace quill::platform {

// Keeps the ownership tree: a parent owns its children and a scene its roots, while parent_ and
// scene_ point back up without owning. Changes to the active flag, the parent or the components
// are made in the tree first and then reported to the scene manager, so its hooks see the finished
// state.
Object::Object(SceneManager& manager, std::string name)
    : manager_(manager), name_(std::move(name)), id_(manager.NextObjectId()), transform_(*this) {}

Object::~Object() = default;

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    bool nowActive = ActiveInHierarchy();
    // Under an inactive parent the flag changes but the effective state does not, so no hook runs
    // until the parent is turned on.
    if (wasActive != nowActive) manager_.OnActiveChanged(*this, nowActive);
}

bool Object::IsDescendantOf(const Object& ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

Object* Object::FindChild(std::string_view name, bool includeInactive) const {
    for (const auto& child : children_) {
        if (child->destroyPending_) continue;
        if (!includeInactive && !child->activeSelf_) continue;
        if (child->name_ == name) return child.get();
        // The search is depth first: a match inside the first child wins over the second child
        // itself.
        if (Object* deeper = child->FindChild(name, includeInactive)) return deeper;
    }
    return nullptr;
}

Scene* Object::GetScene() const {
    const Object* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

World& Object::GetWorld() const {
    return manager_.GetWorld();
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->IsDescendantOf(*this))) {
        log::Error("Object '{}' cannot become a child of its own subtree", name_);
        return;
    }
    glm::vec3 position = transform_.Position();
    glm::quat rotation = transform_.Rotation();
    glm::vec3 scale = transform_.LossyScale();
    bool wasActive = ActiveInHierarchy();
    // GetScene walks up parent_, so the scene must be read before that link changes.
    Scene* scene = GetScene();

    auto& from = parent_ ? parent_->children_ : scene->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<Object> self = std::move(*it);
    // The object is already held by self, so this removes an empty pointer and frees nothing.
    from.erase(it);

    parent_ = parent;
    if (parent) {
        scene_ = nullptr;
        parent->children_.push_back(std::move(self));
    } else {
        scene_ = scene;
        scene->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        glm::vec3 parentScale = parent ? parent->transform_.LossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. The floor of
        // 1e-6 prevents a division by zero when the parent scale is zero.
        transform_.SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
    manager_.OnTreeChanged();
    bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) manager_.OnActiveChanged(*this, nowActive);
}

Component* Object::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->object_ = this;
    components_.push_back(std::move(component));
    manager_.OnComponentAttached(*raw);
    return raw;
}

}  // namespace quill::platform
