// Scene loading, object creation, hook dispatch and end-of-frame destruction.
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/world.h"

namespace quill::platform {

// Runs the life of the scene tree: building scenes, creating objects, calling component hooks and
// freeing what was queued for destruction. A newly attached component is indexed by id and type,
// gets its creation hook, turns live, has its first run and then receives frame hooks until it is
// disabled or destroyed. Destruction only marks and queues; EndOfFrame drains that queue before it
// builds a pending scene. Tree order, the live list and the frame list are cached behind dirty
// flags, so a change to the tree or to liveness must set the matching flag. The build depth holds
// creation hooks back until a whole scene or template stands.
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

// Only records the request, so the caller's objects stay intact until EndOfFrame builds the scene.
// A second request before then replaces the first.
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
    // Inside hooks or a running frame a build would free components that are still on the call
    // stack, so the load is queued instead. True then means accepted, not yet loaded.
    if (hookDepth_ > 0 || frameRunning_) {
        pendingLoad_ = name;
        return true;
    }
    BuildScene(name);
    // Carries out destruction that the build or its creation hooks asked for, since this path does
    // not pass through EndOfFrame.
    ProcessDestroyQueue();
    return true;
}

// The name must already be registered, because the builder lookup below is used without a check;
// both load methods test it before they get here.
void SceneManager::BuildScene(const std::string& name) {
    std::vector<Object*> oldRoots;
    for (const auto& root : active_->roots_) oldRoots.push_back(root.get());
    for (Object* root : oldRoots) QueueDestroy(*root);
    // The old roots must be freed while their scene still exists: DetachAndFree reaches the owning
    // list through each root's scene pointer. It also means the old scene's disable and destroy
    // hooks finish before the new builder runs.
    ProcessDestroyQueue();

    active_ = std::make_unique<Scene>(name);
    // While the depth is above zero Awaken only collects components, so no creation hook sees a
    // half-built scene.
    ++buildDepth_;
    builders_.find(name)->second(*active_);
    --buildDepth_;
    if (buildDepth_ == 0) {
        std::vector<Component*> pending;
        // Swapped out first, so a hook that instantiates a template fills a fresh list instead of
        // growing the one being walked.
        pending.swap(deferredAwaken_);
        for (Component* c : pending) {
            // An earlier hook in this loop may have created, destroyed or deactivated this
            // component. One in an inactive hierarchy is skipped and gets its creation hook from
            // Activate when the hierarchy turns on.
            if (!c->created_ && !c->destroyPending_ && c->GetObject().ActiveInHierarchy()) Awaken(*c);
        }
        const std::string loaded = name;  // a handler may start another load
        sceneLoaded.Invoke(loaded);
    }
}

// Indexes the object and hands its ownership to the parent, or to the active scene when there is
// no parent. Only roots store a scene pointer. No hook runs here; those start when components are
// attached.
Object* SceneManager::CreateObject(std::string name, Object* parent) {
    auto object = std::make_unique<Object>(*this, std::move(name));
    Object* raw = object.get();
    objectsById_[raw->id_] = raw;
    orderDirty_ = true;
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
    // Only the outermost build releases the deferred hooks. A template instantiated inside a scene
    // builder raises the depth from 1 to 2 and drops it back to 1, so its components wait for the
    // whole scene.
    if (buildDepth_ == 0) {
        std::vector<Component*> pending;
        pending.swap(deferredAwaken_);
        for (Component* c : pending) {
            if (!c->created_ && !c->destroyPending_ && c->GetObject().ActiveInHierarchy()) Awaken(*c);
        }
    }
    return root;
}

// Moves the whole tree that holds the object, not just the object, since only roots belong to a
// scene. BuildScene tears down the active scene's roots alone, so a tree moved here outlasts the
// load.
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
    orderDirty_ = true;
}

namespace {

// Walks parents before children and prunes at a destroyed or, if asked, inactive object. Checking
// each object's own flag is enough because the walk starts at a root. The child count is read
// again on each step, so children appended by the visitor are visited too.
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
            // The walk has no early exit, so this guard is what keeps the first match in tree
            // order.
            if (!found && o.Name() == name) found = &o;
        },
        includeInactive);
    return found;
}

Object* SceneManager::FindObjectById(uint64_t id) const {
    auto it = objectsById_.find(id);
    return it == objectsById_.end() ? nullptr : it->second;
}

Component* SceneManager::FindComponentById(uint64_t id) const {
    auto it = componentsById_.find(id);
    return it == componentsById_.end() ? nullptr : it->second;
}

// ---- indexes ----

void SceneManager::RefreshOrder() const {
    // Numbers everything depth first, with an object's components before its children: a root with
    // two components and one child gives root 1, components 2 and 3, child 4. The active scene
    // comes before the surviving one.
    if (!orderDirty_) return;
    uint64_t next = 1;
    std::function<void(Object&)> number = [&](Object& o) {
        o.order_ = next++;
        for (const auto& c : o.components_) c->order_ = next++;
        for (const auto& child : o.children_) number(*child);
    };
    for (const Scene* scene : {static_cast<const Scene*>(active_.get()), &surviving_}) {
        for (const auto& root : scene->roots_) number(*root);
    }
    orderDirty_ = false;
    // The sort keys have just changed, so the live list can no longer be assumed to be in order.
    liveUnsorted_ = true;
}

// Finds components by dynamic type, remembering for each queried type which buckets match, so the
// matcher runs once per bucket rather than once per component. Results are appended to the output,
// and the whole output is then sorted in tree order.
void SceneManager::CollectOfType(std::type_index type, Matcher matches, bool includeInactive,
                                 std::vector<Component*>& out) const {
    TypeQuery& query = queries_[type];
    // Types seen since the last query start as -1, untested. With 3 verdicts stored and 5 types
    // known, two are added to the untested count.
    if (query.verdicts.size() < typesInOrder_.size()) {
        query.untested += typesInOrder_.size() - query.verdicts.size();
        query.verdicts.resize(typesInOrder_.size(), -1);
    }
    if (query.untested > 0) {
        for (size_t i = 0; i < query.verdicts.size(); ++i) {
            if (query.verdicts[i] >= 0) continue;
            const auto& bucket = byType_.at(typesInOrder_[i]);
            if (bucket.empty()) continue;  // nothing to ask yet, and nothing to find
            // A bucket holds one dynamic type, so one member answers for all, now and later.
            query.verdicts[i] = matches(bucket.front()) ? 1 : 0;
            --query.untested;
            // The pointer is kept across queries. ForgetComponent empties a bucket but leaves its
            // map entry in place, which these pointers depend on.
            if (query.verdicts[i] == 1) query.buckets.push_back(&bucket);
        }
    }
    for (const std::vector<Component*>* bucket : query.buckets) {
        for (Component* c : *bucket) {
            if (c->destroyPending_ || c->object_->destroyPending_) continue;
            if (!includeInactive && !c->object_->ActiveInHierarchy()) continue;
            out.push_back(c);
        }
    }
    if (out.size() > 1) {
        RefreshOrder();
        std::sort(out.begin(), out.end(), ByTreeOrder);
    }
}

// The single place where a component joins the live list, and it does nothing when the state is
// unchanged. Joining appends, so a sort is needed; leaving keeps the remaining order.
void SceneManager::SetLive(Component& c, bool live) {
    if (c.live_ == live) return;
    c.live_ = live;
    if (live) {
        live_.push_back(&c);
        liveUnsorted_ = true;
        // The awaiting flag stops a component switched off and on again before its first run from
        // being queued twice.
        if (!c.started_ && !c.awaitingFirstRun_) {
            c.awaitingFirstRun_ = true;
            firstRunPending_.push_back(&c);
        }
    } else {
        std::erase(live_, &c);
    }
    frameListStale_ = true;
}

void SceneManager::ForgetComponent(Component& c) {
    world_.ReleaseSingletonSlots(c);
    componentsById_.erase(c.id_);
    // The component must still be fully alive here, as typeid has to yield the same dynamic type
    // it was filed under.
    auto bucket = byType_.find(typeid(c));
    if (bucket != byType_.end()) std::erase(bucket->second, &c);
    std::erase(firstRunPending_, &c);
    std::erase(frameList_, &c);
    if (c.live_) {
        c.live_ = false;
        std::erase(live_, &c);
    }
}

// Clears the index entries of the whole subtree. It has to run before the memory goes, since it
// reads ids and types from the objects themselves.
void SceneManager::Forget(Object& object) {
    objectsById_.erase(object.id_);
    for (const auto& c : object.components_) ForgetComponent(*c);
    for (const auto& child : object.children_) Forget(*child);
}

// ---- hooks ----

void SceneManager::Awaken(Component& c) {
    if (buildDepth_ > 0) {
        deferredAwaken_.push_back(&c);
        return;
    }
    // Set before the hook, so enabling or disabling the component from inside OnCreate is already
    // acted on by OnComponentEnabledChanged.
    c.created_ = true;
    c.OnCreate();
    // OnCreate may have destroyed, disabled or deactivated the component, or already made it live;
    // the live test prevents a second OnEnable.
    if (!c.destroyPending_ && c.enabled_ && !c.live_ && c.GetObject().ActiveInHierarchy()) {
        SetLive(c, true);
        c.OnEnable();
    }
}

void SceneManager::Activate(Component& c) {
    if (c.destroyPending_) return;
    if (!c.created_) {
        Awaken(c);
    } else if (c.enabled_ && !c.live_) {
        SetLive(c, true);
        c.OnEnable();
    }
}

void SceneManager::Deactivate(Component& c) {
    if (!c.live_) return;
    // Leaves the live list before OnDisable runs, so a repeated call made from that hook returns
    // at once.
    SetLive(c, false);
    world_.Routines().StopAllOwnedBy(&c);
    c.OnDisable();
}

void SceneManager::OnComponentAttached(Component& component) {
    componentsById_[component.id_] = &component;
    auto [bucket, isNew] = byType_.try_emplace(typeid(component));
    if (isNew) typesInOrder_.push_back(typeid(component));
    bucket->second.push_back(&component);
    orderDirty_ = true;
    if (component.GetObject().ActiveInHierarchy() && !component.GetObject().IsDestroyed()) Awaken(component);
}

void SceneManager::OnComponentEnabledChanged(Component& c) {
    // Before creation a toggle only changes the flag, which Awaken reads later.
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
        // A child switched off by its own flag was inactive before and stays so, and its subtree
        // is skipped with it.
        if (child->activeSelf_ && !child->destroyPending_) OnActiveChanged(*child, nowActive);
    }
}

bool SceneManager::ByTreeOrder(const Component* a, const Component* b) {
    return a->order_ < b->order_;
}
bool SceneManager::Gone(const Component* c) {
    return c->destroyPending_ || c->object_->destroyPending_;
}

void SceneManager::SortLive() const {
    // Must come first, because renumbering can itself mark the live list unsorted.
    RefreshOrder();
    if (liveUnsorted_) {
        std::sort(live_.begin(), live_.end(), ByTreeOrder);
        liveUnsorted_ = false;
        frameListStale_ = true;
    }
}

void SceneManager::CollectLive(std::vector<Component*>& out) const {
    SortLive();
    out.reserve(live_.size());
    for (Component* c : live_) {
        if (!Gone(c)) out.push_back(c);
    }
}

void SceneManager::RunFirstRuns() {
    if (firstRunPending_.empty()) return;
    ++hookDepth_;
    RefreshOrder();
    std::vector<Component*> pending;
    pending.swap(firstRunPending_);
    std::sort(pending.begin(), pending.end(), ByTreeOrder);
    // Those that turn live during these hooks wait for the next frame.
    std::vector<uint64_t> ids;
    ids.reserve(pending.size());
    // Ids are taken while every pointer is valid; ForgetComponent cleans the member list but
    // cannot reach this local one.
    for (Component* c : pending) ids.push_back(c->id_);
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = FindComponentById(ids[i]);  // an earlier first run may have freed it
        if (!c) continue;
        c->awaitingFirstRun_ = false;
        // One that is not live now joins the list again when it next turns live.
        if (c->live_ && !Gone(c) && !c->started_) {
            c->started_ = true;
            frameListStale_ = true;
            c->OnFirstRun();
        }
    }
    --hookDepth_;
}

void SceneManager::RunFrameHooks() {
    ++hookDepth_;
    SortLive();
    if (frameListStale_) {
        frameList_.clear();
        for (Component* c : live_) {
            if (c->started_ && !c->noFrameHook_ && !Gone(c)) frameList_.push_back(c);
        }
        frameListStale_ = false;
    }
    // Hooks can change the member list through ForgetComponent, so the loop walks a copy, with ids
    // stored beside the pointers to avoid reading a freed component.
    std::vector<std::pair<Component*, uint64_t>> list;
    list.reserve(frameList_.size());
    for (Component* c : frameList_) list.emplace_back(c, c->id_);
    const uint64_t freedBefore = freedCount_;
    for (auto [c, id] : list) {
        // Nothing is freed during the hooks in normal play; if something was, look each one up first.
        if (freedCount_ != freedBefore && !FindComponentById(id)) continue;
        if (c->live_ && !Gone(c) && c->started_) {
            c->OnFrame();
            // Once the flag is set, the next rebuild leaves this component out and its OnFrame is
            // no longer called.
            if (c->noFrameHook_) frameListStale_ = true;
        }
    }
    --hookDepth_;
}

void SceneManager::Broadcast(Notification n) {
    ++hookDepth_;
    std::vector<Component*> live;
    CollectLive(live);
    for (Component* c : live) {
        // An earlier handler in this broadcast may have disabled or destroyed this component after
        // the list was collected.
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
    --hookDepth_;
}

// ---- destruction ----

void SceneManager::QueueDestroy(Object& object) {
    // The whole subtree is marked at once, but only its top is queued. A child queued earlier
    // keeps its own entry until DestroyNow removes it.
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
    // A scene whose building or teardown asks for another load gets it here too; a few rounds at most, so
    // two scenes that load each other cannot hold the frame forever.
    for (int round = 0; pendingLoad_ && round < MaxLoadsPerFrame; ++round) {
        std::string name = std::move(*pendingLoad_);
        // Cleared before the build, so a value found afterwards is a new request made during it.
        pendingLoad_.reset();
        BuildScene(name);
        ProcessDestroyQueue();
    }
    if (pendingLoad_) log::Error("Scene '{}' waits for the next frame: too many loads in one", *pendingLoad_);
}

void SceneManager::ProcessDestroyQueue() {
    // Hooks may queue more destruction, so both queues are tested again after each item.
    // Components go before objects.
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
    // Taken off the live list before the hooks, with the earlier state kept because OnDisable is
    // owed only to a component that was live.
    SetLive(c, false);
    world_.Routines().StopAllTouching(&c);
    if (wasLive) c.OnDisable();
    if (c.created_) c.OnDestroy();
    world_.Routines().StopAllTouching(&c);  // anything its hooks started
    // Listeners get the component while it is still allocated and indexed; it is forgotten and
    // freed only afterwards.
    world_.ComponentDestroyed().Invoke(c);
    ForgetComponent(c);
    ++freedCount_;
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
        world_.Routines().StopAllTouching(*o);
        // Indexed with a fresh size each time, so a component attached by one of these hooks is
        // torn down as well.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroyPending_ = true;
            bool wasLive = c.live_;
            SetLive(c, false);
            world_.Routines().StopAllTouching(&c);
            if (wasLive) c.OnDisable();
            // A component that never had its creation hook gets no destroy hook either.
            if (c.created_) c.OnDestroy();
            world_.Routines().StopAllTouching(&c);
        }
    }
    // A separate pass, so listeners are told only after every hook in the subtree has run.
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
    Forget(object);
    // Tells a running RunFrameHooks loop that its stored pointers may be stale and must be looked
    // up by id.
    freedCount_ += subtree.size();
    DetachAndFree(object);
}

// Erasing the owning pointer frees the object and, through its child list, the whole subtree. The
// reference is dead on return, so this must be the last step.
void SceneManager::DetachAndFree(Object& object) {
    auto& owner = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    std::erase_if(owner, [&object](const std::unique_ptr<Object>& p) { return p.get() == &object; });
}

void SceneManager::DestroyEverything() {
    tearingDown_ = true;
    pendingLoad_.reset();
    for (Scene* scene : {active_.get(), &surviving_}) {
        if (!scene) continue;
        // The list is read again each round, so roots that hooks add to this scene during teardown
        // are destroyed too.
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
