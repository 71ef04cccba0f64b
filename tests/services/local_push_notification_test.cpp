// The reminder schedule through the headless game: when the five reminders fall, what they say, and that
// every start and focus change replaces the schedule.
#include <gtest/gtest.h>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "platform/app/app.h"
#include "platform/sdk/local_notifications.h"
#include "services/local_push_notification_setting.h"
#include "test_support.h"

namespace quill {
namespace {

using testing::TempDir;

// Days are cut in UTC, which is the local day only while utcOffsetSeconds is 0; the time-zone test
// works out the shift itself.
int64_t MidnightBefore(int64_t unix) {
    return unix - unix % 86'400;
}

// One data directory for several runs. `dir` is declared before `game` so that the game is
// destroyed first, while its directory still exists.
struct Rig {
    TempDir dir;
    std::unique_ptr<platform::FrameDriver> game;

    // May be called again on the same rig, once the earlier game has been reset. A null name
    // writes nothing, so the name key stays as it was. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void Start(int64_t clockStart, int64_t utcOffset = 0, const char* name = "Momo") {
        {
            platform::SettingsStore store(dir.Path(), clockStart);
            store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
            store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, clockStart - 3600);
            store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, clockStart);
            if (name) store.SetString(PlayerPrefsKeys::name, name);
            ASSERT_TRUE(store.Save());
        }
        auto options = testing::GameOptions(dir.Path(), platform::PlatformKind::Desktop, clockStart);
        options.utcOffsetSeconds = utcOffset;
        game = testing::MakeGame(options);
        ASSERT_TRUE(game->Start("Garden"));
        // The schedule is read after these two frames, so it has to be built by then.
        game->Step(2);
    }
    std::vector<platform::ScheduledNotification> Pending() {
        return game->GetWorld().Get<platform::LocalNotifications>().Pending();
    }
};

TEST(LocalPushNotificationSetting, FiveRemindersAtTwentyThirteenOnDays1_3_5_10And15) {
    const int64_t start = MidnightBefore(testing::TestClockStart) + 9 * 3600;  // 09:00
    Rig rig;
    rig.Start(start);
    const auto pending = rig.Pending();
    ASSERT_EQ(pending.size(), 5u);
    const int days[] = {1, 3, 5, 10, 15};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // For day 1 this is 86'400 + 72'000 + 780 = 159'180 s after midnight. Seen from the 09:00
        // start, the delay is 126'780 s, or 35 h 13 min.
        const int64_t want = MidnightBefore(start) + days[i] * 86'400 + 20 * 3600 + 13 * 60;
        // Two frames ran after the schedule was built: the delay was whole seconds from then.
        EXPECT_NEAR(static_cast<double>(pending[i].fireUnix), static_cast<double>(want), 1.0);
        // A reminder repeats at the length of its own first delay, so the first one comes again
        // every 126'780 s, not every day.
        EXPECT_EQ(pending[i].repeatSeconds, pending[i].fireUnix - start);
        EXPECT_EQ(pending[i].channelId, "channelId");
        EXPECT_EQ(pending[i].number, 1);
        EXPECT_EQ(pending[i].smallIcon, "notify_small");
        EXPECT_EQ(pending[i].largeIcon, "notify_large");
        EXPECT_NE(pending[i].text.find("Momo"), std::string::npos) << pending[i].text;
        // The first four may carry one of four keys, and which one is left open; the last is fixed
        // to NoticeLoop.
        if (i < 4) {
            EXPECT_TRUE(pending[i].key == "NoticeA" || pending[i].key == "NoticeB" ||
                        pending[i].key == "NoticeC" || pending[i].key == "NoticeD")
                << pending[i].key;
        }
    }
    EXPECT_EQ(pending[4].key, "NoticeLoop");
    const auto channels = rig.game->GetWorld().Get<platform::LocalNotifications>().Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "channelId");
    EXPECT_EQ(channels[0].name, "Quillmere");
    EXPECT_EQ(channels[0].description, "定期通知");
    EXPECT_EQ(channels[0].importance, platform::NotificationImportance::High);
}

// Day 1 means the next calendar day even when today's 20:13 is still ahead.
TEST(LocalPushNotificationSetting, TheFirstReminderIsAlwaysTomorrowEvening) {
    struct Case {
        const char* what;
        int64_t secondsAfterMidnight;
        int64_t firstDelay;
    };
    // At 00:00 the delay is a whole day plus 20 h 13 min, so 44 h 13 min. At 23:59 it is one
    // minute to midnight plus 20 h 13 min, so 20 h 14 min. A minute past the reminder time leaves
    // a day less 60 s.
    const Case cases[] = {
        {"23:59", 23 * 3600 + 59 * 60, 20 * 3600 + 14 * 60},
        {"00:00", 0, 44 * 3600 + 13 * 60},
        {"20:13 exactly", 20 * 3600 + 13 * 60, 24 * 3600},
        {"20:14", 20 * 3600 + 14 * 60, 24 * 3600 - 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto game = testing::MakeGame(
            testing::GameOptions({}, platform::PlatformKind::Desktop,
                                 MidnightBefore(testing::TestClockStart) + c.secondsAfterMidnight));
        ASSERT_TRUE(game->Start("Garden"));
        // An exact comparison, so no time is stepped between the start and this call.
        EXPECT_EQ(LocalPushNotificationSetting::SecondsUntilNoticeTiming(1), c.firstDelay);
    }
}

// The start and the two focus changes each build five reminders. Adding instead of replacing would
// leave 15.
TEST(LocalPushNotificationSetting, EveryFocusChangeReplacesTheSchedule) {
    Rig rig;
    rig.Start(testing::TestClockStart);
    rig.game->GetApp().FocusChanged(false);
    rig.game->Step(1);
    rig.game->GetApp().FocusChanged(true);
    rig.game->Step(1);
    EXPECT_EQ(rig.Pending().size(), 5u);
}

TEST(LocalPushNotificationSetting, AStartInAnotherTimeZoneCountsFromItsOwnEvening) {
    const int64_t start = MidnightBefore(testing::TestClockStart) + 12 * 3600;  // noon UTC
    Rig rig;
    rig.Start(start);
    // The player flew nine hours east between two runs: 20:13 there is 11:13 UTC.
    rig.game.reset();
    // 12:10 UTC with nine hours added is 21:10 local, already past 20:13 there. The reminder still
    // belongs to the next local day, which puts it at 11:13 UTC tomorrow.
    rig.Start(start + 600, 9 * 3600);
    const auto pending = rig.Pending();
    ASSERT_EQ(pending.size(), 5u);
    // Local now is 21:00 on the same day; tomorrow's 20:13 local is 11:13 UTC tomorrow.
    EXPECT_NEAR(static_cast<double>(pending[0].fireUnix),
                static_cast<double>(MidnightBefore(start) + 86'400 + 11 * 3600 + 13 * 60), 1.0);
}

TEST(LocalPushNotificationSetting, BeforeANameTheRemindersUseTheDefaultName) {
    Rig rig;
    rig.Start(testing::TestClockStart, 0, nullptr);
    const auto pending = rig.Pending();
    ASSERT_EQ(pending.size(), 5u);
    // The fifth reminder is the one checked because its key is the same in every run, while the
    // others vary.
    EXPECT_NE(pending[4].text.find("Rabbit"), std::string::npos) << pending[4].text;
}

TEST(LocalPushNotificationSetting, TheScheduleSurvivesTheRunAndIsReplacedByTheNext) {
    TempDir dir;
    {
        auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
        ASSERT_TRUE(game->Start("Garden"));
        game->Step(2);
    }
    // Read straight from the file after the first game is gone: the schedule must be on disk by
    // then.
    auto schedule =
        platform::DesktopNotifications::ReadSchedule(platform::DesktopNotifications::FileIn(dir.Path()));
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->pending.size(), 5u);
    auto game = testing::MakeGame(
        testing::GameOptions(dir.Path(), platform::PlatformKind::Desktop, testing::TestClockStart + 86'400));
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(2);
    // The second game is still alive, so its schedule has to be written out before the file is
    // read again.
    dynamic_cast<platform::DesktopNotifications&>(game->GetWorld().Get<platform::LocalNotifications>())
        .Flush();
    schedule =
        platform::DesktopNotifications::ReadSchedule(platform::DesktopNotifications::FileIn(dir.Path()));
    ASSERT_TRUE(schedule);
    // Five and not ten: the second run drops what the first left in the file.
    ASSERT_EQ(schedule->pending.size(), 5u);
    EXPECT_GT(schedule->pending[0].fireUnix, testing::TestClockStart + 86'400);
}

}  // namespace
}  // namespace quill
