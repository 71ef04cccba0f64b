// The tween engine's internals: the state every tween shares, the curve-driven tween and the sequence.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/owners.h"

#include "platform/tween/easing.h"
#include "platform/tween/tween.h"

namespace quill::platform::detail {

// Time comparisons forgive this much, so 30 frames of 1/30 s make exactly 1 s.
inline constexpr double TimeTolerance = 1e-6;

class SequenceCore;

// Calls a callback slot in a way that survives the callback replacing or clearing its own slot.
void Fire(std::function<void()>& slot);

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    explicit TweenCore(TweenManager& manager) : manager_(&manager) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    TweenManager& Manager() const { return *manager_; }

    // Settings.
    Ease ease = DefaultEase;
    double delay = 0.0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool realTime = false;
    Object* targetObject = nullptr;        // the target, or the target component's object
    Component* targetComponent = nullptr;  // set only for component targets
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onKill;
    // What the callbacks touch besides the target: once one is gone the tween dies without callbacks.
    std::optional<Owners> callbackOwners;

    // State.
    SequenceCore* parent = nullptr;  // set once a sequence drives it
    bool alive = true;
    bool paused = false;
    bool begun = false;     // the delay is over and the start values are read
    bool advanced = false;  // the manager has stepped it at least once
    bool completeFired = false;
    double time = 0.0;  // position on its own clock, delay included
    int64_t loop = 0;   // loop of the last position

    virtual double LoopDuration() const = 0;
    // -1 for infinite; a zero-length tween cannot loop forever.
    int64_t EffectiveLoops() const;
    double FullDuration() const;
    bool AtEnd() const;
    // Its target is destroyed or marked for destruction. Only asked of living tweens: the manager kills
    // a tween before its target is freed, so the pointers are still valid.
    bool TargetGone() const;
    // Fires `slot` unless a callback owner is gone; then the tween dies silently instead.
    void FireOwned(std::function<void()>& slot);

    // Moves to position t on its own clock (clamped to 0 .. full), reading the start values first if the
    // delay is now over. With callbacks, fires OnUpdate and, on arriving at the end, OnComplete.
    void Goto(double t, bool callbacks);
    // Jumps to the final state (an infinite tween: the end of its current loop), firing the callbacks not
    // yet fired once; the tween stays alive.
    virtual void FinishInPlace(bool callbacks);
    void CompleteAndKill();
    // Dies; with callbacks OnKill fires.
    virtual void Kill(bool callbacks);
    // Back to its start values, silently, for the restart loop of a sequence.
    virtual void Rewind();

protected:
    // The delay is over: read the start values.
    virtual void Begin() {}
    // Shows the position `fraction` (0..1, in time order) of loop `loop`.
    virtual void Apply(int64_t loop, double fraction, bool callbacks) = 0;
    // Eased progress for a position, mirrored on the way back of a yoyo, plus whole loops when incremental.
    double Progress(int64_t loop, double fraction) const;

private:
    TweenManager* manager_;
};

// A tween driven by a curve: Begin reads start values, Apply shows progress u (0 at the start, 1 at the
// end; beyond 1 for incremental loops, and eased curves may overshoot).
class FunctionCore final : public TweenCore {
public:
    FunctionCore(TweenManager& manager, double duration, std::function<void(bool relative)> begin,
                 std::function<void(double u)> apply)
        : TweenCore(manager), duration_(duration), begin_(std::move(begin)), apply_(std::move(apply)) {}

    double LoopDuration() const override { return duration_; }

protected:
    void Begin() override {
        if (begin_) begin_(relative);
    }
    void Apply(int64_t loop, double fraction, bool) override { apply_(Progress(loop, fraction)); }

private:
    double duration_;
    std::function<void(bool)> begin_;
    std::function<void(double)> apply_;
};

// Children on a timeline of one loop; the sequence plays that timeline with its own loops.
class SequenceCore final : public TweenCore {
public:
    using TweenCore::TweenCore;

    struct Entry {
        double at = 0.0;
        std::shared_ptr<TweenCore> tween;  // or a callback
        std::function<void()> callback;
        std::optional<Owners> owners;  // what the callback touches: skipped once one is gone
        bool fired = false;            // a callback the play position has passed in forward order
    };

    double LoopDuration() const override { return length_; }
    // Children and callbacks are added only before the sequence first plays.
    bool Sealed() const { return begun || advanced; }
    bool IsSelfOrAncestor(const TweenCore* core) const;

    void Add(double at, std::shared_ptr<TweenCore> tween);
    void Add(double at, std::function<void()> callback, std::optional<Owners> owners = std::nullopt);
    double Length() const { return length_; }
    double LastAppendAt() const { return lastAppendAt_; }
    void SetLastAppendAt(double at) { lastAppendAt_ = at; }
    void Extend(double seconds) { length_ += seconds; }
    void Shift(double seconds);

    void FinishInPlace(bool callbacks) override;
    void Kill(bool callbacks) override;
    void Rewind() override;

protected:
    void Apply(int64_t loop, double fraction, bool callbacks) override;

private:
    bool ForwardPass(int64_t pass) const { return !(loopType == LoopType::Yoyo && pass % 2 != 0); }
    // Moves the timeline position to s, in entry order going forward and reverse order going back.
    void MoveTo(double s, bool callbacks);
    void RewindChildren();
    // At a yoyo turn the entries at the turning point count as already passed in the new direction.
    void Turn(bool nowForward);

    std::vector<Entry> entries_;  // sorted by time, stable
    double length_ = 0.0;
    double lastAppendAt_ = 0.0;
    int64_t pass_ = 0;        // loop the timeline position belongs to
    double cursor_ = -1.0;    // timeline position; below 0 before the first step of a pass
    bool finishing_ = false;  // jumping to the end: children finish in place
};

}  // namespace quill::platform::detail
