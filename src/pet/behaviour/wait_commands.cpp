// The waits that hold the pet while something else plays.
#include "pet/behaviour/wait_commands.h"

#include "events/gift/gift_event.h"
#include "garden_ui/opening.h"
#include "pet/behaviour/turn_toward.h"
#include "pet/body/body.h"
#include "pet/body/my_simple_anim.h"
#include "pet/condition/game_over.h"
#include "platform/scene/world.h"
#include "services/review/review_request_event.h"

namespace quill {

platform::Routine TimedWaitCommand::Play() {
    co_await platform::Wait::Seconds(seconds_);
}

platform::Routine OpeningWait::Play() {
    if (!simpleAnim) simpleAnim = MySimpleAnim::Inst();
    auto playing = [] {
        Opening* opening = Opening::TryInst();
        return opening && opening->IsPlayingOpening;
    };
    // Ended or stopped, the wait takes its idle clip routine with it.
    platform::Defer stopClips{[this] {
        animRoutine.Stop();
        isPlayingAnim = false;
    }};
    while (playing()) {
        if (!animRoutine.IsRunning()) animRoutine = StartRoutine(IdleClip());
        co_await platform::Wait::Frame();
    }
}

// Faces the middle box, then sits until the gift's dialog has been closed (or the event has gone).
platform::Routine PresentEventWait::Play() {
    if (!simpleAnim) simpleAnim = MySimpleAnim::Inst();
    if (Body* body = Body::TryInst()) body->SwitchLooking(false);
    const platform::Ref<GiftEvent> gift = GiftEvent::TryInst();
    if (!gift || gift->ItemDialogIsClosed) co_return;
    platform::Transform& pet = GetTransform();
    const glm::vec3 target = gift->GetCenterGiftPosition();
    co_await TurnToward(&pet, simpleAnim.Get(), target, HorizontalAngleTo(pet, target),
                        AnimKey::Sitting_00_Loop);
    co_await platform::Wait::UntilLocal([&gift] { return !gift || gift->ItemDialogIsClosed; });
}

platform::Routine GameOverWait::Play() {
    if (!simpleAnim) simpleAnim = MySimpleAnim::Inst();
    if (simpleAnim) simpleAnim->CrossFade(AnimKey::Sitting_00_Loop);
    GameOver* gameOver = GameOver::TryInst();
    if (!gameOver) co_return;
    co_await platform::Wait::While(*gameOver, [gameOver] { return gameOver->IsPlayingGameOver; });
}

platform::Routine ReviewRequestWait::Play() {
    if (!simpleAnim) simpleAnim = MySimpleAnim::Inst();
    if (simpleAnim) simpleAnim->CrossFade(AnimKey::Sitting_00_Loop);
    if (Body* body = Body::TryInst()) body->SwitchLooking(true);
    ReviewRequestEvent* event = ReviewRequestEvent::TryInst();
    if (!event) co_return;
    co_await platform::Wait::While(*event, [event] { return event->IsPlayingEvent; });
}

// One idle clip: each of four draws in turn has a one-in-five chance; none, and the next frame draws again.
platform::Routine OpeningWait::IdleClip() {
    static constexpr AnimKey kClips[] = {AnimKey::Sitting_00_Loop, AnimKey::Sitting_02,
                                         AnimKey::Sitting_03_Chewing, AnimKey::Sitting_04_Sniffing};
    platform::Random& rng = GetWorld().Rng();
    for (AnimKey clip : kClips) {
        if (rng.Range(0, 100) >= 20) continue;
        if (!simpleAnim) co_return;
        isPlayingAnim = true;
        platform::Defer done{[this] { isPlayingAnim = false; }};
        simpleAnim->CrossFade(clip);
        MySimpleAnim* anim = simpleAnim.Get();
        co_await platform::Wait::Until(*anim, [anim] { return anim->IsFinished(); });
        co_return;
    }
}

}  // namespace quill
