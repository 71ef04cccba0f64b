// The desktop in-app review stand-in: each operation finishes later, on a poll, with the result asked for.
#include <gtest/gtest.h>

#include "platform/sdk/in_app_review.h"

namespace quill::platform {
namespace {

using Fail = StandInReviewSettings::Fail;

TEST(StandInInAppReview, RequestAndLaunchEachFinishOnThePollAfterTheLatency) {
    struct Case {
        Fail fail;
        // False only for Never, whose request stays open however far the clock moves.
        bool requestAnswers;
        ReviewErrorCode requestError;
        ReviewErrorCode launchError;  // when the request gave a flow
    } cases[] = {
        {Fail::None, true, ReviewErrorCode::NoError, ReviewErrorCode::NoError},
        {Fail::Request, true, ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError},
        {Fail::NoStore, true, ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError},
        {Fail::Launch, true, ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow},
        {Fail::Never, false, ReviewErrorCode::NoError, ReviewErrorCode::NoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fail));
        StandInInAppReview review(StandInReviewSettings{2.0, c.fail});
        // Sets the time from which the latency counts: a request made at 10 with 2 seconds of
        // latency is still open at 11.9 and done at 12.
        review.Poll(10.0);
        auto request = review.RequestReviewFlow();
        review.Poll(11.9);
        EXPECT_FALSE(request->isDone);
        review.Poll(12.0);
        EXPECT_EQ(request->isDone, c.requestAnswers);
        review.Poll(1000.0);
        if (!c.requestAnswers) {
            EXPECT_FALSE(request->isDone) << "never answered";
            continue;
        }
        EXPECT_EQ(request->error, c.requestError);
        EXPECT_EQ(request->info.has_value(), c.requestError == ReviewErrorCode::NoError);
        // Request and NoStore end here, since a failed request carries no info to launch with.
        // None and Launch go on.
        if (!request->info) continue;
        auto launch = review.LaunchReviewFlow(*request->info);
        // The launch was made at 1000, so it is open at 1001 and done at 1002.
        review.Poll(1001.0);
        EXPECT_FALSE(launch->isDone);
        review.Poll(1002.0);
        ASSERT_TRUE(launch->isDone);
        EXPECT_EQ(launch->error, c.launchError);
        // A launch that ends in an error is counted too.
        EXPECT_EQ(review.LaunchCount(), 1);
    }
}

TEST(StandInInAppReview, TheErrorNamesAreTheServicesCodes) {
    EXPECT_EQ(EnumName(ReviewErrorCode::NoError), "NoError");
    EXPECT_EQ(EnumName(ReviewErrorCode::ErrorRequestingFlow), "ErrorRequestingFlow");
    EXPECT_EQ(EnumName(ReviewErrorCode::ErrorLaunchingFlow), "ErrorLaunchingFlow");
    EXPECT_EQ(EnumName(ReviewErrorCode::PlayStoreNotFound), "PlayStoreNotFound");
}

TEST(StandInReviewSettings, ParsesTheCommandLineForm) {
    std::string error;
    auto s = StandInReviewSettings::Parse("latency=0.5,fail=nostore", &error);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->latencySeconds, 0.5);
    EXPECT_EQ(s->fail, Fail::NoStore);
    auto defaults = StandInReviewSettings::Parse("", &error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->fail, Fail::None);
    // A negative latency, one that is not a number, an unknown fail value, an unknown key, and a
    // key without a value.
    for (const char* bad : {"latency=-1", "latency=soon", "fail=sometimes", "colour=red", "fail"}) {
        SCOPED_TRACE(bad);
        // Emptied so that a message from the previous case can't pass for this one's.
        error.clear();
        EXPECT_FALSE(StandInReviewSettings::Parse(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace quill::platform
