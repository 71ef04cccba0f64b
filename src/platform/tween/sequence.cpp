// Sequences: the timeline of children and callbacks, its loops, and completion in one jump.
#include "platform/tween/sequence.h"

#include <algorithm>
#include <limits>

#include "platform/log/log.h"
#include "platform/tween/tween_core.h"

namespace quill::platform {
namespace detail {

// Plays child tweens and callbacks from a list of entries sorted by start time. The Sequence
// methods at the end check that the timeline may still change and insert through Add, which also
// grows the length. During play, Apply turns a loop number and a fraction into cursor moves, and
// MoveTo steps the children and fires the callbacks reached on the way. FinishInPlace jumps to the
// end, and RewindChildren resets the timeline for another pass. User callbacks may kill the
// sequence in the middle of a move, so alive is tested again before going on.
bool SequenceCore::IsSelfOrAncestor(const TweenCore* core) const {
    for (const TweenCore* p = this; p; p = p->parent) {
        if (p == core) return true;
    }
    return false;
}

// Setting parent is what makes Place refuse the tween a second time. The length grows only if the
// child ends later: at length 2, a tween of 0.5 s placed at 1 leaves it at 2.
void SequenceCore::Add(double at, std::shared_ptr<TweenCore> tween) {
    tween->parent = this;
    length_ = std::max(length_, at + tween->FullDuration());
    // upper_bound inserts after entries with the same time, so ties play in the order they were
    // added.
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), at,
                                [](double t, const Entry& e) { return t < e.at; });
    entries_.insert(pos, Entry{at, std::move(tween), {}, std::nullopt, false});
}

void SequenceCore::Add(double at, std::function<void()> callback, std::optional<Owners> owners) {
    length_ = std::max(length_, at);
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), at,
                                [](double t, const Entry& e) { return t < e.at; });
    entries_.insert(pos, Entry{at, nullptr, std::move(callback), owners, false});
}

// Adding the same amount everywhere keeps the entries sorted. The last append time moves too, so a
// later Join still lines up with the same tween.
void SequenceCore::Shift(double seconds) {
    for (Entry& e : entries_) e.at += seconds;
    length_ += seconds;
    lastAppendAt_ += seconds;
}

void SequenceCore::MoveTo(double s, bool callbacks) {
    if (s == cursor_) return;
    const bool forward = s > cursor_;
    cursor_ = s;
    // False once the sequence died (a callback killed or completed it): stop where it stands.
    auto visit = [&](Entry& e) {
        if (!e.tween) {
            // The fired flag makes a callback run once per crossing: one at 1.0 fires when play
            // reaches 1.2, and again when it returns to 0.8. The flag flips before the call, and
            // even when the call is skipped.
            if (forward ? (!e.fired && e.at <= s + TimeTolerance) : (e.fired && e.at + TimeTolerance >= s)) {
                e.fired = forward;
                if (callbacks && (!e.owners || e.owners->Alive())) Fire(e.callback);
            }
            return alive;
        }
        TweenCore& child = *e.tween;
        if (!child.alive) return true;
        // A child whose target is gone is dropped without callbacks; the rest of the timeline
        // plays on at its old length.
        if (child.TargetGone()) {
            child.Kill(false);
            return true;
        }
        if (finishing_ && forward) {
            child.FinishInPlace(callbacks);
            return alive;
        }
        // A child not yet reached stays unstarted, so it does not read its start value too early.
        if (!child.begun && (!forward || s + TimeTolerance < e.at)) return true;
        // For a child of 1 s placed at 2, s = 2.4 gives 0.4 and s = 5 gives 1.
        double t = std::clamp(s - e.at, 0.0, child.FullDuration());
        if (child.begun && t == child.time) return true;
        child.Goto(t, callbacks);
        return alive;
    };
    if (forward) {
        for (Entry& e : entries_) {
            if (!visit(e)) return;
        }
    } else {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (!visit(*it)) return;
        }
    }
}

// Keeps a callback at a yoyo's turning point from firing twice. At the end its flag is cleared, as
// the way back fires only flagged entries; at the start it is set, for the opposite reason.
void SequenceCore::Turn(bool atEnd) {
    for (Entry& e : entries_) {
        if (e.tween) continue;
        if (atEnd && e.at + TimeTolerance >= length_) e.fired = false;
        if (!atEnd && e.at <= TimeTolerance) e.fired = true;
    }
}

// Goes backwards so that, where children share a property, the earliest one restores its start
// value last. The cursor goes to -1, before the timeline, so that moving to 0 counts as a step
// forward and fires callbacks placed at 0.
void SequenceCore::RewindChildren() {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->tween && it->tween->alive) it->tween->Rewind();
        it->fired = false;
    }
    cursor_ = -1.0;
}

void SequenceCore::Apply(int64_t targetLoop, double fraction, bool callbacks) {
    const double d = length_;
    const bool yoyo = loopType == LoopType::Yoyo;
    // Passes are played out one by one so that a long step skips no callbacks: from pass 0 to loop
    // 2 at fraction 0.5 with length 2, a restart loop plays to 2 twice, then to 1.
    while (pass_ < targetLoop) {
        bool wasForward = ForwardPass(pass_);
        MoveTo(wasForward ? d : 0.0, callbacks);
        if (!alive) return;
        ++pass_;
        if (yoyo) {
            Turn(wasForward);
        } else {
            RewindChildren();
        }
    }
    // Played backwards by a yoyo parent.
    while (pass_ > targetLoop) {
        bool wasForward = ForwardPass(pass_);
        MoveTo(wasForward ? 0.0 : d, callbacks);
        if (!alive) return;
        --pass_;
        if (yoyo) {
            Turn(!wasForward);
        } else {
            // The earlier pass is entered from its end, so its callbacks are marked as fired
            // without being called, ready to fire on the way back.
            MoveTo(d, false);
        }
    }
    MoveTo(ForwardPass(targetLoop) ? fraction * d : (1.0 - fraction) * d, callbacks);
}

void SequenceCore::FinishInPlace(bool callbacks) {
    if (!alive || (begun && completeFired && AtEnd())) return;
    begun = true;
    int64_t n = EffectiveLoops();
    // An endless sequence is cut off after the current pass, which gives it an end to jump to.
    if (n < 0) {
        loops = static_cast<int>(std::min<int64_t>(pass_ + 1, std::numeric_limits<int>::max()));
        n = loops;
    }
    const int64_t last = n - 1;
    const bool forward = ForwardPass(pass_);
    // While this is set, a forward MoveTo finishes children in place instead of stepping them to a
    // time.
    finishing_ = true;
    MoveTo(forward ? length_ : 0.0, callbacks);
    finishing_ = false;
    if (!alive) return;
    if (last != pass_) {
        // The rest of the loops only decide where the timeline rests: no callbacks for them.
        if (loopType == LoopType::Yoyo && ForwardPass(last) != forward) {
            Turn(forward);
            MoveTo(ForwardPass(last) ? length_ : 0.0, false);
        }
        pass_ = last;
    }
    time = FullDuration();
    loop = last;
    if (callbacks) {
        FireOwned(onUpdate);
        if (!alive) return;
    }
    if (!completeFired) {
        // Set before the call, so finishing again from inside onComplete cannot fire it twice.
        completeFired = true;
        if (callbacks) FireOwned(onComplete);
    }
}

// Clearing alive first makes a nested Kill return at once and stops a MoveTo in progress. Children
// are killed before onKill fires.
void SequenceCore::Kill(bool callbacks) {
    if (!alive) return;
    alive = false;
    for (Entry& e : entries_) {
        if (e.tween) e.tween->Kill(callbacks);
    }
    if (callbacks && !(callbackOwners && !callbackOwners->Alive())) Fire(onKill);
}

// Lets a parent sequence replay this one: with completeFired cleared, onComplete can fire again in
// the next pass.
void SequenceCore::Rewind() {
    RewindChildren();
    pass_ = 0;
    time = 0.0;
    loop = 0;
    completeFired = false;
}

}  // namespace detail

Sequence& Sequence::Place(const Tween& tween, double at, bool isAppend) {
    auto self = std::static_pointer_cast<detail::SequenceCore>(Core());
    auto child = tween.Core();
    if (!self || !self->alive) return *this;
    const char* problem = nullptr;
    if (self->Sealed()) {
        problem = "the sequence has already started";
    } else if (!child || !child->alive) {
        problem = "the tween is not active";
    } else if (&child->Manager() != &self->Manager()) {
        problem = "the tween belongs to another world";
    } else if (child->parent) {
        problem = "the tween is already in a sequence";
    } else if (child->advanced || child->begun) {
        problem = "the tween has already started";
    } else if (self->IsSelfOrAncestor(child.get())) {
        // An outermost sequence has no parent and passes the parent check, so the cycle has to be
        // found by walking up from this one.
        problem = "a sequence cannot contain itself";
    }
    if (problem) {
        log::Warn("Sequence: a tween was not added: {}", problem);
        return *this;
    }
    // Must come before Add, which needs a finite duration to compute the length.
    if (child->loops < 0) {
        log::Warn("Sequence: an infinitely looping tween plays once inside a sequence");
        child->loops = 1;
    }
    // Recorded for appends only, and after the checks: with appends at 0 and 2 and an insert at 5,
    // Join still uses 2.
    if (isAppend) self->SetLastAppendAt(at);
    self->Add(std::max(0.0, at), std::move(child));
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    auto self = std::static_pointer_cast<detail::SequenceCore>(Core());
    return self ? Place(tween, self->Length(), true) : *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    auto self = std::static_pointer_cast<detail::SequenceCore>(Core());
    return self ? Place(tween, self->LastAppendAt(), false) : *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    return Place(tween, atSeconds, false);
}

namespace {

// Returns null quietly for an empty or dead handle, and with a warning once sealed; callers then
// skip the edit but still chain.
std::shared_ptr<detail::SequenceCore> Editable(const std::shared_ptr<detail::TweenCore>& core) {
    auto self = std::static_pointer_cast<detail::SequenceCore>(core);
    if (!self || !self->alive) return nullptr;
    if (self->Sealed()) {
        log::Warn("Sequence: nothing can be added once the sequence has started");
        return nullptr;
    }
    return self;
}

}  // namespace

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto self = Editable(Core())) self->Extend(std::max(0.0f, seconds));
    return *this;
}

// A negative interval counts as zero, since it would push entries before the start.
Sequence& Sequence::PrependInterval(float seconds) {
    if (auto self = Editable(Core())) self->Shift(std::max(0.0f, seconds));
    return *this;
}

// A callback takes no time, so the next Append starts at the same moment, and Join still refers to
// the last appended tween.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto self = Editable(Core())) self->Add(self->Length(), std::move(callback));
    return *this;
}

Sequence& Sequence::AppendCallback(const Owners& owners, std::function<void()> callback) {
    if (auto self = Editable(Core())) self->Add(self->Length(), std::move(callback), owners);
    return *this;
}

// A negative time becomes 0; a time past the end lengthens the sequence, so 3 on a length of 2
// makes it 3.
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto self = Editable(Core()))
        self->Add(std::max(0.0, static_cast<double>(atSeconds)), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, const Owners& owners, std::function<void()> callback) {
    if (auto self = Editable(Core()))
        self->Add(std::max(0.0, static_cast<double>(atSeconds)), std::move(callback), owners);
    return *this;
}

}  // namespace quill::platform
