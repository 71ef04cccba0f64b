// ImpressionsRequestDialog and ReviewRequestDialog: the two questions of the review request, each a dialog
// that answers once through its handler and then destroys itself.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/multicast.h"

namespace quill::platform {
class Button;
}  // namespace quill::platform

namespace quill {

// A question with a yes and a no button: the first tap answers, then the dialog destroys itself.
class AnswerDialog : public platform::Component {
protected:
    // Called once with the tapped answer.
    virtual void Answer(bool yes) = 0;
    // When it first runs; the listeners are tied to the dialog, so they go with it.
    void WireAnswers(platform::Button* yes, platform::Button* no);

private:
    void Take(bool yes);
};

// "Do you like the game?": true for the good button, false for the bad one.
class ImpressionsRequestDialog : public AnswerDialog {
public:
    static constexpr const char* ImpressionsRequestDialogName = "ImpressionsRequestDialog";

    platform::Button* goodBtn = nullptr;
    platform::Button* badBtn = nullptr;
    platform::Multicast<bool> JudgeBtnCompleteHandler;

protected:
    void OnFirstRun() override { WireAnswers(goodBtn, badBtn); }
    void Answer(bool good) override { JudgeBtnCompleteHandler.Invoke(good); }
};

// "Would you write a review?": true for the review button (which also starts the in-app review flow),
// false for the later button. Each logs the answer.
class ReviewRequestDialog : public AnswerDialog {
public:
    static constexpr const char* ReviewRequestDialogName = "ReviewRequestDialog";

    platform::Button* reviewBtn = nullptr;
    platform::Button* laterBtn = nullptr;
    platform::Multicast<bool> ReviewBtnCompleteHandler;

protected:
    void OnFirstRun() override { WireAnswers(reviewBtn, laterBtn); }
    void Answer(bool accepted) override;
};

}  // namespace quill
