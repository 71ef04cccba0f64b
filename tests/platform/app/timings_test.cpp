// The exec moment: a launcher's monotonic stamp is taken only when it fits this start.
#include "platform/app/timings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quill::platform {
namespace {

TEST(Timings, ALauncherStampIsTakenOnlyWhenItFitsThisStart) {
    // The kernel said the process started at 10 000 ms (rounded down to a tick); it is now 10 200 ms.
    constexpr double ProcessStart = 10'000.0, Now = 10'200.0;
    struct Case {
        const char* name;
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"within the start's tick", "10004500000", 10'004.5},
        {"a little before the rounded start (the spawn itself)", "9995000000", 9'995.0},
        {"none", nullptr, std::nullopt},
        {"empty", "", std::nullopt},
        {"not a number", "soon", std::nullopt},
        {"trailing text", "10004500000ns", std::nullopt},
        {"negative", "-5", std::nullopt},
        {"after now", "10300000000", std::nullopt},
        {"left over from an earlier start", "4000000000", std::nullopt},
        {"too large", "99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stamp = Timings::LaunchStampMilliseconds(c.text, ProcessStart, Now);
        ASSERT_EQ(stamp.has_value(), c.expected.has_value());
        if (stamp) {
            EXPECT_NEAR(*stamp, *c.expected, 1e-6);
        }
    }
}

TEST(Timings, WithoutAKnownProcessStartAnyStampUpToNowIsTaken) {
    EXPECT_NEAR(*Timings::LaunchStampMilliseconds("1000000", -1.0, 5.0), 1.0, 1e-9);
    EXPECT_FALSE(Timings::LaunchStampMilliseconds("6000000", -1.0, 5.0));
}

}  // namespace
}  // namespace quill::platform
