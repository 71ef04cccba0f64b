// Sequence: a tween made of tweens and callbacks placed on a timeline, with its own loops and callbacks.
#pragma once

#include <functional>
#include <memory>

#include "platform/scene/owners.h"
#include "platform/tween/tween.h"

namespace quill::platform {

// Build it right after TweenManager::CreateSequence(), before its first step: additions after that are
// ignored (and logged). A tween added to it must be fresh (never stepped on its own, in no other
// sequence); from then on only the sequence drives it, and its delay and loops count inside the
// sequence's timeline. Set a tween's delay and loops before adding it.
//
// Playing:
// - Children are stepped in timeline order (reverse order on the way back of a yoyo loop), so a later
//   tween on the same property wins, and reads its start value when the timeline reaches it.
// - A callback fires when the play position reaches its time, going either way; the turning point of a
//   yoyo fires once. Each restart loop fires every callback again.
// - Restart loops put every child back to its start value; incremental loops play as restart loops;
//   sequences have no ease of their own.
// - Kill() leaves children where they are. Complete() (or Kill(true)) jumps every child to its end and
//   fires, once, the callbacks and child OnCompletes not yet fired in the current loop, then its own.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // With the tween appended last (at the start of the timeline if none).
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything already placed later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
    // A callback that touches components besides the sequence's target names them; it is skipped once one
    // of them is gone.
    Sequence& AppendCallback(const Owners& owners, std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, const Owners& owners, std::function<void()> callback);

    // The Tween settings, returning the sequence for chaining.
    Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Chain(Tween::SetLoops(loops, type));
    }
    Sequence& SetUpdate(bool realTime) { return Chain(Tween::SetUpdate(realTime)); }
    Sequence& OnComplete(std::function<void()> callback) {
        return Chain(Tween::OnComplete(std::move(callback)));
    }
    Sequence& OnComplete(const Owners& owners, std::function<void()> callback) {
        return Chain(Tween::OnComplete(owners, std::move(callback)));
    }
    Sequence& OnUpdate(std::function<void()> callback) { return Chain(Tween::OnUpdate(std::move(callback))); }
    Sequence& OnKill(std::function<void()> callback) { return Chain(Tween::OnKill(std::move(callback))); }
    Sequence& SetTarget(Object* target) { return Chain(Tween::SetTarget(target)); }
    Sequence& SetTarget(Component* target) { return Chain(Tween::SetTarget(target)); }
    Sequence& Pause() { return Chain(Tween::Pause()); }
    Sequence& Play() { return Chain(Tween::Play()); }

private:
    friend class TweenManager;
    explicit Sequence(const std::shared_ptr<detail::TweenCore>& core) : Tween(core) {}
    Sequence& Chain(Tween&) { return *this; }
    Sequence& Place(const Tween& tween, double at, bool isAppend);
};

}  // namespace quill::platform
