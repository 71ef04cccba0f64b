// Scene loading, object creation, hook dispatch and end-of-frame destruction.
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/world.h"

namespace quill::platform {

SceneManager::SceneManager(World& world) : world_(world), active_(std::make_unique<Scene>("")) {}

SceneManager::~SceneManager() {
    DestroyEverything();
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        log::Error("No scene is named '{}'", name);
        return;
    }
    pendingLoad_ = name;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        log::Error("No scene is named '{}'", name);
        return false;
    }
    BuildScene(name);
    ProcessDestroyQueue();
    return true;
}

void SceneManager::BuildScene(const std::string& name) {
    std::vector<Object*> oldRoots;
    for (const auto& root : active_->roots_) oldRoots.push_back(root.get());
    for (Object* root : oldRoots) QueueDestroy(*root);
    ProcessDestroyQueue();

    active_ = std::make_unique<Scene>(name);
    ++buildDepth_;
    builders_.find(name)->second(*active_);
    --buildDepth_;
    if (buildDepth_ == 0) {
        std::vector<Component*> pending;
        pending.swap(deferredAwaken_);
        for (Component* c : pending) {
            if (!c->created_ && !c->destroyPending_ && c->GetObject().ActiveInHierarchy()) Awaken(*c);
        }
    }
}

Object* SceneManager::CreateObject(std::string name, Object* parent) {
    auto object = std::make_unique<Object>(*this, std::move(name));
    Object* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        raw->scene_ = active_.get();
        active_->roots_.push_back(std::move(object));
    }
    return raw;
}

Object* SceneManager::Instantiate(const Template& tmpl, Object* parent) {
    ++buildDepth_;
    Object* root = CreateObject(tmpl.name, parent);
    if (tmpl.build) tmpl.build(*root);
    --buildDepth_;
    if (buildDepth_ == 0) {
        std::vector<Component*> pending;
        pending.swap(deferredAwaken_);
        for (Component* c : pending) {
            if (!c->created_ && !c->destroyPending_ && c->GetObject().ActiveInHierarchy()) Awaken(*c);
        }
    }
    return root;
}

void SceneManager::MarkSurviving(Object& object) {
    Object* root = &object;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == &surviving_) return;
    auto& roots = root->scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [root](const auto& p) { return p.get() == root; });
    if (it == roots.end()) return;
    std::unique_ptr<Object> owned = std::move(*it);
    roots.erase(it);
    root->scene_ = &surviving_;
    surviving_.roots_.push_back(std::move(owned));
}

namespace {

void VisitTree(Object& o, const std::function<void(Object&)>& visit, bool includeInactive) {
    if (o.IsDestroyed()) return;
    if (!includeInactive && !o.ActiveSelf()) return;
    visit(o);
    for (size_t i = 0; i < o.ChildCount(); ++i) VisitTree(*o.Child(i), visit, includeInactive);
}

}  // namespace

void SceneManager::ForEachObject(const std::function<void(Object&)>& visit, bool includeInactive) const {
    for (const Scene* scene : {static_cast<const Scene*>(active_.get()), &surviving_}) {
        for (size_t i = 0; i < scene->roots_.size(); ++i)
            VisitTree(*scene->roots_[i], visit, includeInactive);
    }
}

Object* SceneManager::FindObject(std::string_view name, bool includeInactive) const {
    Object* found = nullptr;
    ForEachObject(
        [&](Object& o) {
            if (!found && o.Name() == name) found = &o;
        },
        includeInactive);
    return found;
}

// ---- hooks ----

void SceneManager::Awaken(Component& c) {
    if (buildDepth_ > 0) {
        deferredAwaken_.push_back(&c);
        return;
    }
    c.created_ = true;
    c.OnCreate();
    if (!c.destroyPending_ && c.enabled_ && !c.live_ && c.GetObject().ActiveInHierarchy()) {
        c.live_ = true;
        c.OnEnable();
    }
}

void SceneManager::Activate(Component& c) {
    if (c.destroyPending_) return;
    if (!c.created_) {
        Awaken(c);
    } else if (c.enabled_ && !c.live_) {
        c.live_ = true;
        c.OnEnable();
    }
}

void SceneManager::Deactivate(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    world_.Routines().StopAllOwnedBy(&c);
    c.OnDisable();
}

void SceneManager::OnComponentAttached(Component& component) {
    if (component.GetObject().ActiveInHierarchy() && !component.GetObject().IsDestroyed()) Awaken(component);
}

void SceneManager::OnComponentEnabledChanged(Component& c) {
    if (!c.created_ || c.destroyPending_ || !c.GetObject().ActiveInHierarchy()) return;
    if (c.enabled_) {
        Activate(c);
    } else {
        Deactivate(c);
    }
}

void SceneManager::OnActiveChanged(Object& root, bool nowActive) {
    // Components and children added by the hooks themselves are handled when they are attached.
    std::vector<Component*> components;
    for (const auto& c : root.components_) components.push_back(c.get());
    for (Component* c : components) {
        if (nowActive) {
            Activate(*c);
        } else {
            Deactivate(*c);
        }
    }
    std::vector<Object*> children;
    for (const auto& child : root.children_) children.push_back(child.get());
    for (Object* child : children) {
        if (child->activeSelf_ && !child->destroyPending_) OnActiveChanged(*child, nowActive);
    }
}

void SceneManager::CollectLive(std::vector<Component*>& out) const {
    ForEachObject(
        [&](Object& o) {
            for (const auto& c : o.components_) {
                if (c->live_ && !c->destroyPending_) out.push_back(c.get());
            }
        },
        false);
}

void SceneManager::RunFirstRuns() {
    std::vector<Component*> live;
    CollectLive(live);
    for (Component* c : live) {
        if (c->live_ && !c->destroyPending_ && !c->started_) {
            c->started_ = true;
            c->OnFirstRun();
        }
    }
}

void SceneManager::RunFrameHooks() {
    std::vector<Component*> live;
    CollectLive(live);
    for (Component* c : live) {
        if (c->live_ && !c->destroyPending_ && c->started_) c->OnFrame();
    }
}

void SceneManager::Broadcast(Notification n) {
    std::vector<Component*> live;
    CollectLive(live);
    for (Component* c : live) {
        if (!c->live_ || c->destroyPending_) continue;
        switch (n) {
            case Notification::Background:
                c->OnBackground();
                break;
            case Notification::Foreground:
                c->OnForeground();
                break;
            case Notification::FocusLost:
                c->OnFocusLost();
                break;
            case Notification::FocusGained:
                c->OnFocusGained();
                break;
            case Notification::Quit:
                c->OnQuit();
                break;
            case Notification::LowMemory:
                c->OnLowMemory();
                break;
        }
    }
}

// ---- destruction ----

void SceneManager::QueueDestroy(Object& object) {
    if (object.destroyPending_) return;
    std::function<void(Object&)> mark = [&](Object& o) {
        o.destroyPending_ = true;
        for (auto& child : o.children_) mark(*child);
    };
    mark(object);
    destroyObjects_.push_back(&object);
}

void SceneManager::QueueDestroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyComponents_.push_back(&component);
}

void SceneManager::EndOfFrame() {
    ProcessDestroyQueue();
    if (pendingLoad_) {
        std::string name = std::move(*pendingLoad_);
        pendingLoad_.reset();
        BuildScene(name);
        ProcessDestroyQueue();
    }
}

void SceneManager::ProcessDestroyQueue() {
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        if (!destroyComponents_.empty()) {
            Component* c = destroyComponents_.front();
            destroyComponents_.erase(destroyComponents_.begin());
            DestroyComponentNow(*c);
            continue;
        }
        Object* o = destroyObjects_.front();
        destroyObjects_.erase(destroyObjects_.begin());
        DestroyNow(*o);
    }
}

void SceneManager::DestroyComponentNow(Component& c) {
    c.destroyPending_ = true;
    bool wasLive = c.live_;
    c.live_ = false;
    world_.Routines().StopAllOwnedBy(&c);
    if (wasLive) c.OnDisable();
    if (c.created_) c.OnDestroy();
    world_.Routines().StopAllOwnedBy(&c);  // anything its hooks started
    world_.ComponentDestroyed().Invoke(c);
    auto& list = c.object_->components_;
    std::erase_if(list, [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void SceneManager::DestroyNow(Object& object) {
    // Hooks first, over the whole subtree, while every object in it is still allocated.
    std::vector<Object*> subtree;
    std::function<void(Object&)> collect = [&](Object& o) {
        subtree.push_back(&o);
        for (auto& child : o.children_) collect(*child);
    };
    collect(object);
    for (Object* o : subtree) {
        o->destroyPending_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroyPending_ = true;
            bool wasLive = c.live_;
            c.live_ = false;
            world_.Routines().StopAllOwnedBy(&c);
            if (wasLive) c.OnDisable();
            if (c.created_) c.OnDestroy();
            world_.Routines().StopAllOwnedBy(&c);
        }
    }
    for (Object* o : subtree) {
        for (auto& c : o->components_) world_.ComponentDestroyed().Invoke(*c);
        world_.ObjectDestroyed().Invoke(*o);
    }
    // Drop queued requests that point into the subtree: it is about to be freed.
    auto inSubtree = [&](const Object* o) {
        return std::find(subtree.begin(), subtree.end(), o) != subtree.end();
    };
    std::erase_if(destroyObjects_, inSubtree);
    std::erase_if(destroyComponents_, [&](const Component* c) { return inSubtree(c->object_); });
    std::erase_if(deferredAwaken_, [&](const Component* c) { return inSubtree(c->object_); });
    DetachAndFree(object);
}

void SceneManager::DetachAndFree(Object& object) {
    auto& owner = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    std::erase_if(owner, [&object](const std::unique_ptr<Object>& p) { return p.get() == &object; });
}

void SceneManager::DestroyEverything() {
    tearingDown_ = true;
    pendingLoad_.reset();
    for (Scene* scene : {active_.get(), &surviving_}) {
        if (!scene) continue;
        while (!scene->roots_.empty()) {
            Object& root = *scene->roots_.back();
            if (!root.destroyPending_) QueueDestroy(root);
            // Destroy this root first, then whatever its hooks asked for.
            std::erase(destroyObjects_, &root);
            DestroyNow(root);
            ProcessDestroyQueue();
        }
    }
    ProcessDestroyQueue();
    tearingDown_ = false;
}

}  // namespace quill::platform
