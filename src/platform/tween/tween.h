// Tween: a cheap, copyable handle to one running tween, with its chainable settings and the timing rules.
#pragma once

#include <functional>
#include <memory>

#include "platform/scene/owners.h"
#include "platform/tween/easing.h"

namespace quill::platform {

class Component;
class Object;
class TweenManager;
namespace detail {
class TweenCore;
}

// How a tween plays its loops after the first: from the start again, back and forth, or from the start
// again offset by one whole change per loop (a float going 0 -> 1 plays 1 -> 2 next).
enum class LoopType { Restart, Yoyo, Incremental };

// Timing rules (the game's timings depend on them):
// - The world's TweenManager advances tweens in step 5 of each frame, after routines. A tween created
//   during a frame, before step 5, first advances in step 5 of that same frame by that frame's delta; one
//   created inside step 5 (from a tween callback) or later first advances in the next frame.
// - Each tween accumulates its own clock: the scaled frame delta, or the unscaled one with SetUpdate(true)
//   (so real-time tweens ignore a time scale of 0). Delays count in that same clock.
// - A tween reaches its end value exactly, and fires OnComplete, in the first frame whose accumulated time
//   reaches delay + duration x loops within 1e-6 s: a 1 s tween created before frame 1 at 1/30 s frames
//   ends on the 30th frame. It is then killed (OnKill fires) and its handle goes inactive.
// - The start value is read when the delay is over, in the step that first plays the tween; relative end
//   values are offsets from it. Nothing is read or written during the delay.
// - A yoyo loop ends where its direction leaves it: two yoyo loops return exactly to the start value.
// - Callbacks may create, kill or complete any tween, this one included; a tween killed inside its
//   OnUpdate stops there, with no OnComplete.
// - Kill() leaves the value where it is; Kill(true) / Complete() jump to the end value (an infinite tween
//   ends after its current loop) and fire OnUpdate, OnComplete and OnKill once each.
// - A tween whose target object or component is destroyed dies with it without running any callback (they
//   usually touch the target); so does one whose callback owners (OnComplete(owners, ...)) are gone. A
//   tween on a target that is already marked for destruction dies in its next step. Tweens without a
//   target must not outlive what their setter writes to.
// - A tween added to a Sequence is driven by it only: its own Kill/Complete/Pause/Play/SetDelay/SetLoops
//   are ignored (and logged) from then on.
class Tween {
public:
    Tween() = default;

    // True until the tween completes or is killed; always false for a default handle.
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    Tween& Pause();
    Tween& Play();
    // Seconds played since the delay ended (all loops, or only into the current one).
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all of them (infinity for infinite loops); delays are not included.
    float Duration(bool includeLoops = true) const;
    // Whole loops played so far.
    int CompletedLoops() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops: how many times to play; -1 plays forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value becomes an offset from the start value (read when the tween starts).
    Tween& SetRelative(bool relative = true);
    // True: advance with unscaled (real) time.
    Tween& SetUpdate(bool realTime);
    // The callbacks may touch the target; one that touches other components names them here (components,
    // pointers or Refs), and once one of them is gone the tween dies with no callback, as with its target.
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnComplete(const Owners& owners, std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);
    // The object (or component) whose destruction kills the tween; nullptr clears it.
    Tween& SetTarget(Object* target);
    Tween& SetTarget(Component* target);

    friend bool operator==(const Tween& a, const Tween& b) { return a.Core() == b.Core(); }

protected:
    friend class TweenManager;
    friend class Sequence;
    explicit Tween(const std::shared_ptr<detail::TweenCore>& core) : core_(core) {}
    std::shared_ptr<detail::TweenCore> Core() const { return core_.lock(); }

private:
    std::weak_ptr<detail::TweenCore> core_;
};

// A routine's guard for a tween it started: stopped at a wait, the routine takes its tween with it, so no
// callback of the tween runs into a routine frame that is gone. Name it: `KillOnExit turn{DoRotate(...)};`.
class [[nodiscard]] KillOnExit {
public:
    explicit KillOnExit(Tween tween) : tween_(std::move(tween)) {}
    ~KillOnExit() { tween_.Kill(); }
    KillOnExit(const KillOnExit&) = delete;
    KillOnExit& operator=(const KillOnExit&) = delete;
    Tween& Get() { return tween_; }

private:
    Tween tween_;
};

}  // namespace quill::platform
