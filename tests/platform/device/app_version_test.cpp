// The build's version string and the start-up clock of the device read-outs.
#include "platform/device/app_version.h"

#include <gtest/gtest.h>

#include "platform/device/realtime_clock.h"

namespace quill::platform {
namespace {

// Checks that the version text is digits with exactly two dots, and that the start-up clock begins
// at zero or above and does not fall across a thousand back-to-back reads.
TEST(AppVersion, IsTheProjectVersionInDottedForm) {
    int dots = 0;
    for (char c : AppVersion::Text()) {
        if (c == '.') {
            ++dots;
        } else {
            EXPECT_TRUE(c >= '0' && c <= '9') << AppVersion::Text();
        }
    }
    EXPECT_EQ(dots, 2) << AppVersion::Text();
}

TEST(RealtimeClock, CountsFromStartUpAndNeverGoesBack) {
    double previous = RealtimeClock::SinceStartup();
    EXPECT_GE(previous, 0.0);
    for (int i = 0; i < 1000; ++i) {
        double now = RealtimeClock::SinceStartup();
        // Equal readings pass, since two calls can fall within one clock tick.
        ASSERT_GE(now, previous);
        previous = now;
    }
}

}  // namespace
}  // namespace quill::platform
