// The tween handle and the shared stepping of every tween: delay, loops, yoyo, completion.
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/tween/tween_core.h"
#include "platform/tween/tween_manager.h"

namespace quill::platform {
namespace detail {

// Turns a position on a tween's clock into a shown value and fired callbacks, and lets handles
// steer that clock. Goto is the centre: it stores the time, calls Begin once the delay is over,
// works out loop and fraction, passes them to Apply, then fires onUpdate and onComplete.
// FinishInPlace and Rewind move the tween through Goto, while Kill ends it by clearing alive. User
// code can kill the tween midway, so Goto checks alive again after Begin, Apply and onUpdate. The
// Tween methods lock their weak core first and have no effect once it is gone.
void Fire(std::function<void()>& slot) {
    if (!slot) return;
    // The callback runs from a local, so assigning to the slot while it runs cannot destroy the
    // function being executed.
    std::function<void()> running = std::move(slot);
    slot = nullptr;
    running();
    // A callback set during the call wins; otherwise the old one goes back, since onUpdate fires
    // again on the next step.
    if (!slot) slot = std::move(running);
}

int64_t TweenCore::EffectiveLoops() const {
    if (loops < 0) return LoopDuration() > 0.0 ? -1 : 1;
    return std::max(loops, 1);
}

double TweenCore::FullDuration() const {
    int64_t n = EffectiveLoops();
    if (n < 0) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per loop: delay 0.5 with three loops of 1 s gives 3.5.
    return delay + LoopDuration() * static_cast<double>(n);
}

bool TweenCore::AtEnd() const {
    return EffectiveLoops() > 0 && time + TimeTolerance >= FullDuration();
}

bool TweenCore::TargetGone() const {
    return (targetObject && targetObject->IsDestroyed()) ||
           (targetComponent && targetComponent->IsDestroyed()) ||
           (callbackOwners && !callbackOwners->Alive());
}

void TweenCore::FireOwned(std::function<void()>& slot) {
    if (!slot) return;
    if (callbackOwners && !callbackOwners->Alive()) {
        Kill(false);
        return;
    }
    Fire(slot);
}

double TweenCore::Progress(int64_t loopIndex, double fraction) const {
    // Odd loops of a yoyo run backward, and the fraction is mirrored before easing, so the way
    // back retraces the same curve. In loop 1, fraction 0.75 is eased as 0.25.
    bool backward = loopType == LoopType::Yoyo && loopIndex % 2 != 0;
    double eased = Evaluate(ease, static_cast<float>(backward ? 1.0 - fraction : fraction));
    return loopType == LoopType::Incremental ? static_cast<double>(loopIndex) + eased : eased;
}

void TweenCore::Goto(double t, bool callbacks) {
    time = std::clamp(t, 0.0, FullDuration());
    double local = time - delay;
    if (!begun) {
        // While the delay runs the time is kept, but nothing is read, applied or fired.
        if (local + TimeTolerance < 0.0) return;
        begun = true;
        Begin();
        // Begin can run a caller's function, which may have killed this tween.
        if (!alive) return;
    }
    local = std::max(local, 0.0);

    const double d = LoopDuration();
    const int64_t n = EffectiveLoops();
    int64_t k = 0;
    double fraction = 1.0;
    bool atEnd = false;
    if (d <= 0.0 || (n > 0 && local + TimeTolerance >= d * static_cast<double>(n))) {
        // The end is shown as fraction 1 of the last loop, not fraction 0 of the one after. Two
        // yoyo loops thus end at k = 1 with a mirrored fraction of 0, the start value. A
        // zero-length tween also lands here, which avoids the division by d below.
        k = n - 1;
        atEnd = true;
    } else {
        // With delay 0.5, d = 1 and three loops, time 2.25 gives local 1.75, so k = 1 and fraction
        // 0.75.
        double position = local / d;
        k = static_cast<int64_t>(std::floor(position));
        fraction = position - static_cast<double>(k);
        // Snap to loop boundaries so the frame that lands on one shows its exact value.
        if ((1.0 - fraction) * d < TimeTolerance) {
            ++k;
            fraction = 0.0;
        } else if (fraction * d < TimeTolerance) {
            fraction = 0.0;
        }
    }
    loop = k;
    Apply(k, fraction, callbacks);
    if (!alive) return;
    if (callbacks) {
        FireOwned(onUpdate);
        if (!alive) return;
    }
    if (!atEnd) {
        // Moving back from the end re-arms onComplete for the next arrival.
        completeFired = false;
    } else if (!completeFired) {
        // Set before the callback runs, so a callback that completes this tween again does not
        // fire onComplete twice.
        completeFired = true;
        if (callbacks) FireOwned(onComplete);
    }
}

void TweenCore::FinishInPlace(bool callbacks) {
    if (!alive || (begun && completeFired && AtEnd())) return;
    // An infinite tween has no end to jump to, so it is made finite first: in loop 2, loops
    // becomes 3 and the end is that of the current loop.
    if (EffectiveLoops() < 0)
        loops = static_cast<int>(std::min<int64_t>(loop + 1, std::numeric_limits<int>::max()));
    Goto(FullDuration(), callbacks);
}

void TweenCore::CompleteAndKill() {
    FinishInPlace(true);
    // A callback fired on the way to the end may already have killed the tween, and onKill with
    // it.
    if (alive) Kill(true);
}

void TweenCore::Kill(bool callbacks) {
    if (!alive) return;
    // Cleared before onKill fires, so a Kill from inside that callback returns at once.
    alive = false;
    if (callbacks && !(callbackOwners && !callbackOwners->Alive())) Fire(onKill);
}

void TweenCore::Rewind() {
    if (begun) Goto(0.0, false);
    // Goto has shown the start of loop 0 but may have left completeFired set, so the state is
    // reset after it. begun stays true: the start values are not read again.
    time = 0.0;
    loop = 0;
    completeFired = false;
}

}  // namespace detail

namespace {

// Settings that decide where a tween sits on its sequence's timeline are fixed once it is added.
bool Driven(const detail::TweenCore& core, const char* what) {
    if (!core.parent) return false;
    log::Warn("Tween: {} is ignored on a tween inside a sequence", what);
    return true;
}

}  // namespace

bool Tween::IsActive() const {
    auto c = Core();
    return c && c->alive;
}

bool Tween::IsPlaying() const {
    auto c = Core();
    if (!c || !c->alive) return false;
    // A paused sequence holds its children still, so the whole parent chain must be unpaused.
    for (const detail::TweenCore* p = c.get(); p; p = p->parent) {
        if (p->paused) return false;
    }
    return true;
}

void Tween::Kill(bool complete) {
    // The locked pointer keeps the core alive through the call, even if a callback drops other
    // references to it.
    auto c = Core();
    if (!c || !c->alive || Driven(*c, complete ? "Complete" : "Kill")) return;
    if (complete) {
        c->CompleteAndKill();
    } else {
        c->Kill(true);
    }
}

Tween& Tween::Pause() {
    if (auto c = Core(); c && c->alive && !Driven(*c, "Pause")) c->paused = true;
    return *this;
}

Tween& Tween::Play() {
    if (auto c = Core(); c && c->alive && !Driven(*c, "Play")) c->paused = false;
    return *this;
}

float Tween::Elapsed(bool includeLoops) const {
    auto c = Core();
    if (!c) return 0.0f;
    double played = std::max(0.0, c->time - c->delay);
    if (!includeLoops) {
        double d = c->LoopDuration();
        // At time 2.25 with delay 0.5 and 1 s loops, 1.75 s are played and loop is 1, leaving 0.75
        // s.
        played = c->AtEnd() ? d : played - d * static_cast<double>(c->loop);
    }
    return static_cast<float>(std::max(0.0, played));
}

float Tween::Duration(bool includeLoops) const {
    auto c = Core();
    if (!c) return 0.0f;
    double d = c->LoopDuration();
    if (!includeLoops) return static_cast<float>(d);
    int64_t n = c->EffectiveLoops();
    return n < 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(d * static_cast<double>(n));
}

int Tween::CompletedLoops() const {
    auto c = Core();
    if (!c || !c->begun) return 0;
    // loop is the index of the loop being shown, so after three loops it is still 2; at the end
    // the full count is returned instead.
    return static_cast<int>(c->AtEnd() ? c->EffectiveLoops() : c->loop);
}

Tween& Tween::SetEase(Ease ease) {
    if (auto c = Core()) c->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative delays become 0.
    if (auto c = Core(); c && !Driven(*c, "SetDelay")) c->delay = std::max(0.0, static_cast<double>(seconds));
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto c = Core(); c && !Driven(*c, "SetLoops")) {
        // 0 plays once, and any negative count means forever.
        c->loops = loops < 0 ? -1 : std::max(loops, 1);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Takes effect only if set before the delay is over, because a curve-driven tween passes it to
    // its begin function once.
    if (auto c = Core()) c->relative = relative;
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (auto c = Core()) c->realTime = realTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // Owners named earlier through the other overload stay in force.
    if (auto c = Core()) c->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(const Owners& owners, std::function<void()> callback) {
    if (auto c = Core()) {
        c->onComplete = std::move(callback);
        // One set of owners guards onUpdate, onComplete and onKill alike, and a later call
        // replaces it.
        c->callbackOwners = owners;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto c = Core()) c->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto c = Core()) c->onKill = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (auto c = Core(); c && c->alive) c->Manager().Track(*c, target, nullptr);
    return *this;
}

Tween& Tween::SetTarget(Component* target) {
    if (auto c = Core(); c && c->alive)
        c->Manager().Track(*c, target ? &target->GetObject() : nullptr, target);
    return *this;
}

}  // namespace quill::platform
