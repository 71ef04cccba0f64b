// The tween manager: creation, the per-frame step, kills by target, and the generic value tweens.
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_core.h"

namespace quill::platform {
namespace {

// Interpolation with exact ends: u == 0 gives a and u == 1 gives b, bit for bit.
float Mix(float a, float b, double u) {
    if (u == 0.0) return a;
    if (u == 1.0) return b;
    // u may lie outside 0..1 when an ease overshoots or loops are incremental, and the value then
    // extrapolates: 2 to 4 at u = 1.5 gives 5.
    return static_cast<float>(a * (1.0 - u) + b * u);
}
int Mix(int a, int b, double u) {
    // Rounds to the nearest integer instead of truncating: 0 to 10 at u = 0.26 gives 3. The ends
    // need no special case, as the rounding lands on them.
    return static_cast<int>(std::lround(a * (1.0 - u) + b * u));
}
template <glm::length_t N>
glm::vec<N, float> Mix(const glm::vec<N, float>& a, const glm::vec<N, float>& b, double u) {
    glm::vec<N, float> out;
    // Each component goes through the float version and so keeps its exact ends.
    for (glm::length_t i = 0; i < N; ++i) out[i] = Mix(a[i], b[i], u);
    return out;
}
Color Mix(const Color& a, const Color& b, double u) {
    return {Mix(a.r, b.r, u), Mix(a.g, b.g, u), Mix(a.b, b.b, u), Mix(a.a, b.a, u)};
}
glm::quat Mix(const glm::quat& a, const glm::quat& b, double u) {
    if (u == 0.0) return a;
    // slerp may negate one quaternion to take the shorter arc, so returning b itself keeps the end
    // exact in sign too.
    if (u == 1.0) return b;
    return glm::slerp(a, b, static_cast<float>(u));
}

// Serves the number and vector types; Color and quaternions pick the non-template overloads below.
template <typename T>
T Offset(const T& start, const T& by) {
    return start + by;
}
Color Offset(const Color& start, const Color& by) {
    return {start.r + by.r, start.g + by.g, start.b + by.b, start.a + by.a};
}
glm::quat Offset(const glm::quat& start, const glm::quat& by) {
    // Normalizing removes rounding drift, as slerp expects unit quaternions.
    return glm::normalize(start * by);
}

}  // namespace

TweenManager::TweenManager(World& world) : world_(world) {
    // Both handlers capture this, so their ids are kept for the destructor to remove them.
    objectDestroyedId_ = world_.ObjectDestroyed().AddUnowned([this](Object& o) { DropTarget(&o, false); });
    componentDestroyedId_ =
        world_.ComponentDestroyed().AddUnowned([this](Component& c) { DropTarget(&c, true); });
}

TweenManager::~TweenManager() {
    // Without the removal, a later destruction event would call into a manager that no longer
    // exists.
    world_.ObjectDestroyed().Remove(objectDestroyedId_);
    world_.ComponentDestroyed().Remove(componentDestroyedId_);
    // Dropped silently: the world is going away and callbacks would find it half gone.
    for (auto& c : active_) c->alive = false;
    for (auto& c : pending_) c->alive = false;
}

// type_identity_t keeps the getter and setter out of deduction: T comes from endValue alone, which
// lets callers pass plain lambdas.
template <TweenValue T>
Tween TweenManager::To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration,
                       Object* target) {
    struct Values {
        std::function<T()> get;
        std::function<void(T)> set;
        T to, start, end;
    };
    // Shared because the two lambdas below are stored as separate functions, and the second needs
    // the start and end that the first writes.
    auto v =
        std::make_shared<Values>(Values{std::move(getter), std::move(setter), endValue, endValue, endValue});
    return Custom(
        duration,
        [v](bool relative) {
            v->start = v->get();
            // With a start of 10 and a value of 3, a relative tween ends at 13, an absolute one at
            // 3. The original value stays in to.
            v->end = relative ? Offset(v->start, v->to) : v->to;
        },
        [v](double u) { v->set(Mix(v->start, v->end, u)); }, target);
}

// The template body lives in this file, so each type needs an instantiation here. A type added to
// TweenValue alone would compile in callers but fail to link.
template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float, float,
                                       Object*);
template Tween TweenManager::To<int>(std::function<int()>, std::function<void(int)>, int, float, Object*);
template Tween TweenManager::To<glm::vec2>(std::function<glm::vec2()>, std::function<void(glm::vec2)>,
                                           glm::vec2, float, Object*);
template Tween TweenManager::To<glm::vec3>(std::function<glm::vec3()>, std::function<void(glm::vec3)>,
                                           glm::vec3, float, Object*);
template Tween TweenManager::To<glm::vec4>(std::function<glm::vec4()>, std::function<void(glm::vec4)>,
                                           glm::vec4, float, Object*);
template Tween TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float,
                                       Object*);
template Tween TweenManager::To<glm::quat>(std::function<glm::quat()>, std::function<void(glm::quat)>,
                                           glm::quat, float, Object*);

Tween TweenManager::Custom(float duration, std::function<void(bool)> begin, std::function<void(double)> apply,
                           Object* target) {
    // A negative duration becomes 0, which shows the end value in the first step after the delay.
    // begin may be empty, but apply is called unchecked and must hold a function.
    auto core = std::make_shared<detail::FunctionCore>(*this, std::max(0.0, static_cast<double>(duration)),
                                                       std::move(begin), std::move(apply));
    return Adopt(std::move(core), target);
}

Sequence TweenManager::CreateSequence() {
    auto core = std::make_shared<detail::SequenceCore>(*this);
    return Sequence(Adopt(std::move(core), nullptr).Core());
}

Tween TweenManager::Adopt(std::shared_ptr<detail::TweenCore> core, Object* target) {
    if (target) Track(*core, target, nullptr);
    // Made before the push below moves core away.
    Tween handle(core);
    (updating_ ? pending_ : active_).push_back(std::move(core));
    return handle;
}

void TweenManager::Track(detail::TweenCore& core, Object* object, Component* component) {
    // Only the core's target fields change; an entry under a former target stays in byTarget_.
    // Code that walks those lists must therefore compare against the current target.
    core.targetObject = object;
    core.targetComponent = component;
    auto add = [&](const void* key) {
        auto& list = byTarget_[key];
        // Prunes finished tweens here, so a long-lived object that is tweened again and again does
        // not gather dead entries.
        std::erase_if(list, [](const std::weak_ptr<detail::TweenCore>& w) { return w.expired(); });
        // weak_from_this needs a core already owned by a shared_ptr, so cores are created with
        // make_shared.
        list.push_back(core.weak_from_this());
    };
    if (object) add(object);
    if (component) add(component);
}

void TweenManager::DropTarget(const void* key, bool isComponent) {
    auto it = byTarget_.find(key);
    if (it == byTarget_.end()) return;
    auto list = std::move(it->second);
    // The key is a bare address that a new object may later reuse, so the entry must not outlive
    // this one.
    byTarget_.erase(it);
    for (auto& weak : list) {
        auto core = weak.lock();
        if (!core || !core->alive) continue;
        const void* current = isComponent ? static_cast<const void*>(core->targetComponent)
                                          : static_cast<const void*>(core->targetObject);
        // A tween moved from object A to B is still listed under A; when A is destroyed its target
        // is B, so it lives on.
        if (current == key) core->Kill(false);
    }
}

void TweenManager::Update(double scaledDelta, double unscaledDelta) {
    updating_ = true;
    // Indexing: tweens created by callbacks wait in pending_, so active_ does not move meanwhile.
    for (size_t i = 0; i < active_.size(); ++i) {
        detail::TweenCore& core = *active_[i];
        // Children are moved by their sequence, so stepping them here would advance them twice. A
        // paused tween's clock stands still.
        if (!core.alive || core.parent || core.paused) continue;
        if (core.TargetGone()) {
            core.Kill(false);
            continue;
        }
        // Set before Goto and even during a delay, because a sequence counts as sealed from its
        // first step on.
        core.advanced = true;
        core.Goto(core.time + (core.realTime ? unscaledDelta : scaledDelta), true);
        // Asked afresh after the callbacks, since one may have killed the tween or changed its
        // loops so that it is no longer at the end.
        if (core.alive && core.AtEnd()) core.Kill(true);
    }
    updating_ = false;

    // Freed outside the container: a callback's captures may create tweens as they go.
    std::vector<std::shared_ptr<detail::TweenCore>> finished;
    // A child leaves the list but not memory, as its sequence's entry holds a shared pointer to
    // it.
    auto done = [](const std::shared_ptr<detail::TweenCore>& c) { return !c->alive || c->parent; };
    for (auto& c : active_) {
        if (done(c)) finished.push_back(std::move(c));
    }
    // Moving a pointer out leaves null behind, so this removes just the finished ones and keeps
    // creation order.
    std::erase(active_, nullptr);
    active_.insert(active_.end(), std::make_move_iterator(pending_.begin()),
                   std::make_move_iterator(pending_.end()));
    pending_.clear();
    // Comes last, when active_ is settled and updating_ is false, so a tween created by a dying
    // capture can go straight into active_.
    finished.clear();
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    // Works on a copy because callbacks may create tweens and so grow the vectors. Tweens created
    // that way are not in the copy and survive the call.
    auto all = active_;
    all.insert(all.end(), pending_.begin(), pending_.end());
    for (auto& c : all) {
        // Checked at each turn, since a callback of an earlier tween may have killed this one; it
        // is then not counted.
        if (!c->alive || c->parent) continue;
        ++count;
        if (complete) {
            c->CompleteAndKill();
        } else {
            c->Kill(true);
        }
    }
    return count;
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
    auto it = byTarget_.find(&target);
    if (it == byTarget_.end()) return 0;
    // Copied because a callback may start another tween on this target, which changes the stored
    // list.
    auto list = it->second;
    int count = 0;
    for (auto& weak : list) {
        auto core = weak.lock();
        // Component tweens match as well, because Track also records the component's object. A
        // tween listed twice counts once, as it is dead by the second visit.
        if (!core || !core->alive || core->targetObject != &target) continue;
        // A tween inside a sequence cannot finish on its own: it just stops.
        ++count;
        if (complete && !core->parent) {
            core->CompleteAndKill();
        } else {
            core->Kill(true);
        }
    }
    return count;
}

size_t TweenManager::ActiveCount() const {
    // Dead tweens and those added to a sequence stay in the vectors until an Update sweeps them,
    // so the plain sizes would be too high.
    auto live = [](const std::shared_ptr<detail::TweenCore>& c) { return c->alive && !c->parent; };
    return static_cast<size_t>(std::count_if(active_.begin(), active_.end(), live) +
                               std::count_if(pending_.begin(), pending_.end(), live));
}

}  // namespace quill::platform
