// The review request's two questions.
#include "services/review/review_request_dialogs.h"

#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "services/event_log.h"
#include "services/review/in_app_review_flow.h"

namespace quill {

void AnswerDialog::WireAnswers(platform::Button* yes, platform::Button* no) {
    if (yes) yes->onClick.AddListener(*this, [this] { Take(true); });
    if (no) no->onClick.AddListener(*this, [this] { Take(false); });
}

void AnswerDialog::Take(bool yes) {
    // One answer: a second tap in the same frame finds the dialog already going.
    if (GetObject().IsDestroyed()) return;
    Answer(yes);
    platform::Destroy(&GetObject());
}

void ReviewRequestDialog::Answer(bool accepted) {
    if (accepted) {
        // The flow runs on an object that outlives this dialog and the garden scene.
        if (InAppReviewFlow* flow = InAppReviewFlow::Inst()) flow->StartReviewFlow();
        EventLog::Analytics("review_request_result", "status", "accepted");
    } else {
        EventLog::Analytics("review_request_result", "status", "rejected");
    }
    ReviewBtnCompleteHandler.Invoke(accepted);
}

}  // namespace quill
