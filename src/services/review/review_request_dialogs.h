// ImpressionsRequestDialog and ReviewRequestDialog: the two questions of the review request, each a dialog
// that answers once through its handler and then destroys itself.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/multicast.h"

namespace quill::platform {
class Button;
}  // namespace quill::platform

namespace quill {

// "Do you like the game?": true for the good button, false for the bad one.
class ImpressionsRequestDialog : public platform::Component {
public:
    static constexpr const char* ImpressionsRequestDialogName = "ImpressionsRequestDialog";

    platform::Button* goodBtn = nullptr;
    platform::Button* badBtn = nullptr;
    platform::Multicast<bool> JudgeBtnCompleteHandler;

protected:
    void OnFirstRun() override;
    void OnDestroy() override;

private:
    void Judge(bool good);
};

// "Would you write a review?": true for the review button (which also starts the in-app review flow),
// false for the later button. Each logs the answer.
class ReviewRequestDialog : public platform::Component {
public:
    static constexpr const char* ReviewRequestDialogName = "ReviewRequestDialog";

    platform::Button* reviewBtn = nullptr;
    platform::Button* laterBtn = nullptr;
    platform::Multicast<bool> ReviewBtnCompleteHandler;

protected:
    void OnFirstRun() override;
    void OnDestroy() override;

private:
    void Decide(bool accepted);
};

}  // namespace quill
