// Haptic presets: what the desktop backend records, how often it logs, and swapping it on the world.
#include "platform/device/haptics.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/device/device_services.h"
#include "platform/log/log.h"

namespace quill::platform {
namespace {

// Plays presets on a desktop backend whose clock is a lambda over a local variable, so time moves
// only when a test changes it, and then checks the play counters and the log. The log test counts
// lines in a shared list of recent lines, which it clears first so that earlier output is not
// counted. The last test swaps the backend held by the world and checks that later plays reach the
// new one.
size_t HapticLines() {
    size_t n = 0;
    for (const auto& line : log::RecentLines()) {
        if (line.text.starts_with("haptics:")) ++n;
    }
    return n;
}

TEST(Haptics, DesktopBackendCountsEachPresetAndRemembersTheLast) {
    double now = 0.0;
    DesktopHaptics haptics([&] { return now; });
    EXPECT_EQ(haptics.LastPreset(), std::nullopt);
    for (HapticPreset p : {HapticPreset::SoftImpact, HapticPreset::Success, HapticPreset::SoftImpact,
                           HapticPreset::HeavyImpact, HapticPreset::SoftImpact}) {
        haptics.Play(p);
    }
    EXPECT_EQ(haptics.PlayCount(HapticPreset::SoftImpact), 3);
    EXPECT_EQ(haptics.PlayCount(HapticPreset::HeavyImpact), 1);
    EXPECT_EQ(haptics.PlayCount(HapticPreset::Success), 1);
    EXPECT_EQ(haptics.TotalPlays(), 5);
    EXPECT_EQ(haptics.LastPreset(), HapticPreset::SoftImpact);
}

TEST(Haptics, PlayingEveryFrameLogsAtMostOnceASecond) {
    double now = 0.0;
    DesktopHaptics haptics([&] { return now; });
    log::ClearRecentLines();
    for (int frame = 0; frame < 90; ++frame) {  // three seconds at 30 frames a second
        now = frame / 30.0;
        haptics.Play(HapticPreset::SoftImpact);
    }
    // Lines come at 0, 1 and 2 seconds, which are frames 0, 30 and 60. The last play is at 89 / 30
    // = 2.97 s, too early for a fourth. The line at frame 60 also covers the 29 quiet plays of
    // frames 31 to 59.
    EXPECT_EQ(HapticLines(), 3u);
    EXPECT_EQ(log::RecentLines().back().level, log::Level::Debug);
    // The lines after the first say how many plays they stand for.
    EXPECT_NE(log::RecentLines().back().text.find("29 more"), std::string::npos)
        << log::RecentLines().back().text;
    EXPECT_EQ(haptics.PlayCount(HapticPreset::SoftImpact), 90);
}

class PhoneHaptics final : public Haptics {
public:
    std::vector<HapticPreset> played;
    void Play(HapticPreset preset) override { played.push_back(preset); }
};

TEST(Haptics, TheWorldsBackendIsDesktopUntilSwapped) {
    testing::Engine e;
    auto* desktop = dynamic_cast<DesktopHaptics*>(&e.world.Get<platform::Haptics>());
    ASSERT_NE(desktop, nullptr);
    e.world.Get<platform::Haptics>().Play(HapticPreset::HeavyImpact);
    EXPECT_EQ(desktop->PlayCount(HapticPreset::HeavyImpact), 1);

    // Set takes over the backend and returns it as its concrete type, so the test can read played,
    // while Get goes through the interface type.
    PhoneHaptics* phone = &e.world.Set<platform::Haptics>(std::make_unique<PhoneHaptics>());
    e.world.Get<platform::Haptics>().Play(HapticPreset::Success);
    EXPECT_EQ(phone->played, std::vector<HapticPreset>{HapticPreset::Success});
}

}  // namespace
}  // namespace quill::platform
