// The in-app review flow: request, then launch, each answered later by the service.
#include "services/review/in_app_review_flow.h"

#include <memory>

#include "platform/enum/enum_names.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"
#include "platform/sdk/in_app_review.h"
#include "services/event_log.h"

namespace quill {

using platform::ReviewErrorCode;

void InAppReviewFlow::StartReviewFlow() {
    if (flow_.IsRunning()) return;
    flow_ = StartRoutine(ReviewFlow());
}

platform::Routine InAppReviewFlow::ReviewFlow() {
    auto* service = GetWorld().TryGet<platform::InAppReview>();
    if (!service) {
        platform::log::Error("In-app review: no review service on this device");
        co_return;
    }
    std::shared_ptr<const platform::ReviewFlowRequest> request = service->RequestReviewFlow();
    // A service that never answers leaves this waiting; nothing else waits for it. The predicate takes a
    // plain pointer (g++ 12 may destroy a co_await's temporaries twice); the local keeps the request alive.
    const platform::ReviewFlowRequest* requested = request.get();
    co_await platform::Wait::UntilLocal([requested] { return requested->isDone; });
    if (request->error != ReviewErrorCode::NoError || !request->info) {
        // A request that ended without an error and without a flow is a failed request all the same.
        const ReviewErrorCode error = request->error != ReviewErrorCode::NoError
                                          ? request->error
                                          : ReviewErrorCode::ErrorRequestingFlow;
        platform::log::Info("In-app review: the request failed ({})", platform::EnumName(error));
        EventLog::Analytics("android_review_request_error", "error_code", platform::EnumName(error));
        co_return;
    }
    service = GetWorld().TryGet<platform::InAppReview>();
    if (!service) co_return;
    std::shared_ptr<const platform::ReviewFlowLaunch> launch = service->LaunchReviewFlow(*request->info);
    const platform::ReviewFlowLaunch* launched = launch.get();
    co_await platform::Wait::UntilLocal([launched] { return launched->isDone; });
    if (launch->error != ReviewErrorCode::NoError) {
        platform::log::Info("In-app review: the launch failed ({})", platform::EnumName(launch->error));
        EventLog::Analytics("android_review_launch_error", "error_code", platform::EnumName(launch->error));
    } else {
        EventLog::Analytics("android_review_launch_success");
    }
}

}  // namespace quill
