// The desktop in-app review stand-in: finishes requests and launches from a queue, after a delay.
#include "platform/sdk/in_app_review.h"

#include "platform/log/log.h"
#include "platform/sdk/stand_in_settings.h"

namespace quill::platform {

// Turns a settings text into a choice of outcome, then plays that outcome for review requests and
// launches. Each call returns a shared object at once and posts an answer that fills it in, so
// nothing completes until Poll reaches the due time. Request and launch are independent here: the
// flow id links them only in the log.
std::optional<StandInReviewSettings> StandInReviewSettings::Parse(const std::string& text,
                                                                  std::string* error) {
    StandInReviewSettings s;
    const bool ok = ForEachStandInSetting(
        text,
        [&s](const std::string& name, const std::string& value) -> std::optional<std::string> {
            if (name == "latency") return ParseStandInSeconds(name, value, s.latencySeconds);
            if (name == "fail") {
                return ParseStandInChoice(name, value,
                                          {{"none", Fail::None},
                                           {"request", Fail::Request},
                                           {"nostore", Fail::NoStore},
                                           {"launch", Fail::Launch},
                                           {"never", Fail::Never}},
                                          s.fail);
            }
            return "unknown review setting \"" + name + "\"";
        },
        error);
    if (!ok) return std::nullopt;
    return s;
}

std::shared_ptr<const ReviewFlowRequest> StandInInAppReview::RequestReviewFlow() {
    auto request = std::make_shared<ReviewFlowRequest>();
    // Counted before use, so the first flow gets id 1 and 0 stays the value of a default
    // ReviewInfo.
    const uint64_t flowId = static_cast<uint64_t>(++requests_);
    // The request is counted but no answer is queued, so `isDone` stays false however often Poll
    // runs.
    if (settings.fail == StandInReviewSettings::Fail::Never) {
        log::Info("In-app review: the desktop stand-in was told never to answer the request");
        return request;
    }
    const ReviewErrorCode error =
        settings.fail == StandInReviewSettings::Fail::Request   ? ReviewErrorCode::ErrorRequestingFlow
        : settings.fail == StandInReviewSettings::Fail::NoStore ? ReviewErrorCode::PlayStoreNotFound
                                                                : ReviewErrorCode::NoError;
    // The answer shares ownership of the request, so it may run after the caller has dropped its
    // pointer. The result is fixed now; later changes to `settings` don't alter it. With the last
    // poll at 10.0 and a latency of 1.0, it is due at 11.0.
    answers_.Post(settings.latencySeconds, [request, error, flowId] {
        request->error = error;
        if (error == ReviewErrorCode::NoError) request->info = ReviewInfo{flowId};
        request->isDone = true;
    });
    return request;
}

std::shared_ptr<const ReviewFlowLaunch> StandInInAppReview::LaunchReviewFlow(const ReviewInfo& info) {
    ++launches_;
    auto launch = std::make_shared<ReviewFlowLaunch>();
    // Only Launch makes this fail. Under the request failures, and under Never, a launch still
    // finishes with NoError.
    const ReviewErrorCode error = settings.fail == StandInReviewSettings::Fail::Launch
                                      ? ReviewErrorCode::ErrorLaunchingFlow
                                      : ReviewErrorCode::NoError;
    log::Info("In-app review: flow {} launched; the desktop has no review sheet to show", info.flowId);
    answers_.Post(settings.latencySeconds, [launch, error] {
        launch->error = error;
        launch->isDone = true;
    });
    return launch;
}

}  // namespace quill::platform
