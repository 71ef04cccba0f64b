// Counter tweens and their number formatters.
#include "platform/tween/counter_tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/tween/tween_manager.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;

// Checks the text counters show, first by calling the two formatters directly, then by collecting
// what DoCounter passes to its callback while the engine steps frame by frame.
TEST(CounterTween, FormattersGroupThousands) {
    struct Case {
        int64_t value;
        const char* thousands;
        const char* plain;
    };
    for (Case c : {Case{0, "0", "0"}, Case{7, "7", "7"}, Case{999, "999", "999"}, Case{1000, "1,000", "1000"},
                   Case{1234, "1,234", "1234"}, Case{1234567, "1,234,567", "1234567"},
                   Case{-1234, "-1,234", "-1234"}, Case{-100, "-100", "-100"}}) {
        EXPECT_EQ(FormatThousands(c.value), c.thousands);
        EXPECT_EQ(FormatPlain(c.value), c.plain);
    }
}

TEST(CounterTween, CountsUpShowingEachNewNumberOnce) {
    Engine e;
    std::vector<std::string> shown;
    DoCounter(e.world.Tweens(), 0, 1234, 1.0f, [&](const std::string& s) {
        shown.push_back(s);
    }).SetEase(Ease::Linear);
    e.Step(15);
    // At 30 frames a second each frame adds 1234 / 30 = 41.13, shown without its fraction: 41
    // after one frame, 617 after fifteen.
    EXPECT_EQ(shown.front(), "41");
    EXPECT_EQ(shown.back(), "617");
    e.Step(15);
    EXPECT_EQ(shown.back(), "1,234");
    EXPECT_EQ(shown.size(), 30u);
    std::vector<std::string> plain;
    DoCounter(
        e.world.Tweens(), 1000, 1000, 0.5f, [&](const std::string& s) { plain.push_back(s); }, FormatPlain);
    e.Step(15);
    // The value stays at 1000 for all 15 frames, so the callback runs once, not once per frame.
    EXPECT_EQ(plain, std::vector<std::string>{"1000"});
}

}  // namespace
}  // namespace quill::platform
