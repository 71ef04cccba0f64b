// ReviewRequestEvent: once in the game's life, shortly after the first puzzle item (the red bow tie) was
// won, the rabbit poses in it close up, the player is asked whether they like the game, and a player who
// does is asked for a review.
#pragma once

#include "platform/scene/singleton_component.h"
#include "platform/scene/template.h"

namespace quill {

class ReviewRequestEvent : public platform::SingletonComponent<ReviewRequestEvent> {
public:
    // The event plays when the garden starts within this many minutes of the recorded item time.
    static constexpr double EventWindowMinutes = 10.0;
    static constexpr double CloseUpSeconds = 2.5;      // the close-up before the bow tie goes on
    static constexpr double PoseSeconds = 5.0;         // the pose before the first question
    static constexpr double AfterReviewSeconds = 3.0;  // after the review question is answered

    // From the start of the event to its end; ReviewRequestWait holds the rabbit meanwhile.
    bool IsPlayingEvent = false;
    bool impressionIsDetermined = false;
    bool achievedGoodImpression = false;
    bool decidedWhetherToReview = false;
    platform::Template impressionsRequestDialog;
    platform::Template reviewRequestDialog;

    // Not completed, and either begun in an earlier run that ended before its last answer, or the garden
    // starts within EventWindowMinutes of the recorded item time (a recorded time after now counts too).
    bool ShouldPlayEvent() const;
    platform::Routine Play();
    // Each instantiates its dialog under the page layer and listens to its answer; false (logged) when it
    // cannot.
    bool ShowImpressionsRequestDialog();
    bool ShowReviewRequestDialog();
    void ReceiveImpressionJudge(bool good);
    void ReceiveReviewRequestAcception(bool accepted);

protected:
    void OnFirstRun() override;

private:
    // Both questions the player was going to see were answered in an earlier run.
    static bool WasAnsweredBefore();
    static void Complete();
};

}  // namespace quill
