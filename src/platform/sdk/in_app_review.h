// In-app review: what the game asks of a phone's in-app review service (request a review flow, then launch
// it with what the request returned, each finishing later), and the desktop stand-in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/enum/enum_names.h"
#include "platform/sdk/delayed_answers.h"

namespace quill::platform {

// The service's result codes; their names are what the game reports.
enum class ReviewErrorCode : int32_t {
    NoError = 0,
    ErrorRequestingFlow,
    ErrorLaunchingFlow,
    PlayStoreNotFound
};
inline constexpr auto ReviewErrorCodeNames = MakeEnumNames<ReviewErrorCode>(
    "NoError", "ErrorRequestingFlow", "ErrorLaunchingFlow", "PlayStoreNotFound");
constexpr const auto& NamesOf(ReviewErrorCode) {
    return ReviewErrorCodeNames;
}

// What a requested flow hands to its launch; the game only passes it on.
struct ReviewInfo {
    uint64_t flowId = 0;
};

// An operation the service finishes later, on the main thread (when the frame loop polls it); the caller
// keeps the pointer and waits until `isDone`. One the service never answers stays not done.
struct ReviewFlowRequest {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info;  // set when done without error
};
struct ReviewFlowLaunch {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
};

class InAppReview {
public:
    virtual ~InAppReview() = default;
    virtual std::shared_ptr<const ReviewFlowRequest> RequestReviewFlow() = 0;
    // Whether a review sheet is actually shown is the service's own decision; the game cannot tell.
    virtual std::shared_ptr<const ReviewFlowLaunch> LaunchReviewFlow(const ReviewInfo& info) = 0;
    // Finishes what fell due; the frame loop calls it with the real seconds since start.
    virtual void Poll(double realSeconds) = 0;
};

// A stand-in, not a review service: desktops have no store to review in, so requests and launches finish
// after `latencySeconds` with the result asked for, and nothing is shown. Every way a phone's service ends
// (and one that never answers) can be produced on purpose.
struct StandInReviewSettings {
    // request: the request fails (ErrorRequestingFlow); nostore: it fails with PlayStoreNotFound; launch:
    // the launch fails (ErrorLaunchingFlow); never: the request is never answered.
    enum class Fail { None, Request, NoStore, Launch, Never };
    double latencySeconds = 1.0;
    Fail fail = Fail::None;

    // "latency=1,fail=none|request|nostore|launch|never" (any subset); nullopt with `error` set when
    // malformed.
    static std::optional<StandInReviewSettings> Parse(const std::string& text, std::string* error);
};

class StandInInAppReview final : public InAppReview {
public:
    explicit StandInInAppReview(StandInReviewSettings settings = {}) : settings(settings) {}

    StandInReviewSettings settings;

    std::shared_ptr<const ReviewFlowRequest> RequestReviewFlow() override;
    std::shared_ptr<const ReviewFlowLaunch> LaunchReviewFlow(const ReviewInfo& info) override;
    void Poll(double realSeconds) override { answers_.Poll(realSeconds); }

    int RequestCount() const { return requests_; }
    int LaunchCount() const { return launches_; }

private:
    DelayedAnswers answers_;
    int requests_ = 0;
    int launches_ = 0;
};

}  // namespace quill::platform
