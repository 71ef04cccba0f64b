// The review request's two questions.
#include "services/review/review_request_dialogs.h"

#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "services/event_log.h"
#include "services/review/in_app_review_flow.h"

namespace quill {

void ImpressionsRequestDialog::OnFirstRun() {
    if (goodBtn) goodBtn->onClick.AddListener(*this, [this] { Judge(true); });
    if (badBtn) badBtn->onClick.AddListener(*this, [this] { Judge(false); });
}

void ImpressionsRequestDialog::OnDestroy() {
    if (goodBtn) goodBtn->onClick.RemoveAllListeners();
    if (badBtn) badBtn->onClick.RemoveAllListeners();
}

void ImpressionsRequestDialog::Judge(bool good) {
    // One answer: a second tap in the same frame finds the dialog already going.
    if (GetObject().IsDestroyed()) return;
    JudgeBtnCompleteHandler.Invoke(good);
    platform::Destroy(&GetObject());
}

void ReviewRequestDialog::OnFirstRun() {
    if (reviewBtn) reviewBtn->onClick.AddListener(*this, [this] { Decide(true); });
    if (laterBtn) laterBtn->onClick.AddListener(*this, [this] { Decide(false); });
}

void ReviewRequestDialog::OnDestroy() {
    if (reviewBtn) reviewBtn->onClick.RemoveAllListeners();
    if (laterBtn) laterBtn->onClick.RemoveAllListeners();
}

void ReviewRequestDialog::Decide(bool accepted) {
    if (GetObject().IsDestroyed()) return;
    if (accepted) {
        // The flow runs on an object that outlives this dialog and the garden scene.
        if (InAppReviewFlow* flow = InAppReviewFlow::Inst()) flow->StartReviewFlow();
        EventLog::Analytics("review_request_result", "status", "accepted");
    } else {
        EventLog::Analytics("review_request_result", "status", "rejected");
    }
    ReviewBtnCompleteHandler.Invoke(accepted);
    platform::Destroy(&GetObject());
}

}  // namespace quill
