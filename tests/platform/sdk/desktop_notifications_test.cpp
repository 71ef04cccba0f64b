// The desktop notification service: its schedule file, damage, due reminders and their repeats.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sdk/local_notifications.h"
#include "platform/store/durable_file.h"
#include "test_support.h"

namespace quill::platform {
namespace {

using quill::testing::TempDir;

// Covers the desktop reminder schedule: keeping it in a file, recovering from a damaged one, and
// showing what is due. Time is a plain number given to the constructor and to Poll, so no test has
// to wait. The schedule is on disk once Flush returns or the service is destroyed, and the tests
// do one or the other before a second instance opens the same file. Reminder builds the entries; a
// repeat of 0 makes one that fires once.
ScheduledNotification Reminder(const char* key, int64_t fireUnix, int64_t repeat) {
    ScheduledNotification n;
    n.key = key;
    n.text = std::string("text of ") + key;
    n.fireUnix = fireUnix;
    n.repeatSeconds = repeat;
    n.channelId = "channelId";
    return n;
}

TEST(DesktopNotifications, TheScheduleIsKeptInItsFileAcrossRuns) {
    TempDir dir;
    const auto file = DesktopNotifications::FileIn(dir.Path());
    {
        DesktopNotifications n(file, 100);
        n.RegisterChannel({"channelId", "Quillmere", "d", NotificationImportance::High});
        // Scheduled latest first, so the order checked below can't simply be the order of
        // insertion.
        n.Schedule(Reminder("NoticeB", 2000, 1900));
        n.Schedule(Reminder("NoticeA", 1000, 900));
    }
    DesktopNotifications again(file, 200);
    const auto pending = again.Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].key, "NoticeA");  // soonest first
    EXPECT_EQ(pending[1].key, "NoticeB");
    EXPECT_NE(pending[0].id, pending[1].id);
    ASSERT_EQ(again.Channels().size(), 1u);
    // A new reminder never reuses an id of the file.
    const int64_t id = again.Schedule(Reminder("NoticeC", 3000, 0));
    // Ids continue above the largest one loaded; restarting the count in each run could give two
    // pending reminders the same id.
    EXPECT_GT(id, std::max(pending[0].id, pending[1].id));
    again.CancelAll();
    again.Flush();
    EXPECT_TRUE(DesktopNotifications(file, 300).Pending().empty());
}

TEST(DesktopNotifications, ADamagedFileIsSetAsideAndTheScheduleStartsEmpty) {
    // Cut-off JSON, text that is no JSON at all, an id of the wrong type, and a well-formed file
    // with a different version number. All four are treated alike.
    const char* damage[] = {"{\"version\":1,\"pending\":[{\"id\":1", "not json at all",
                            "{\"version\":1,\"pending\":[{\"id\":\"one\"}]}",
                            "{\"version\":7,\"pending\":[]}"};
    for (const char* bytes : damage) {
        SCOPED_TRACE(bytes);
        TempDir dir;
        const auto file = DesktopNotifications::FileIn(dir.Path());
        std::ofstream(file) << bytes;
        DesktopNotifications n(file, 1234);
        EXPECT_TRUE(n.Pending().empty());
        // The suffix is the time passed to the constructor.
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / "notifications.json.corrupt-1234"));
        n.Schedule(Reminder("NoticeA", 5000, 0));
        n.Flush();
        // The fresh schedule is saved under the original name, so the next run reads it normally.
        EXPECT_EQ(DesktopNotifications(file, 1235).Pending().size(), 1u);
    }
}

TEST(DesktopNotifications, ALeftoverTemporaryFromAKilledWriteChangesNothing) {
    TempDir dir;
    const auto file = DesktopNotifications::FileIn(dir.Path());
    {
        DesktopNotifications n(file, 0);
        n.Schedule(Reminder("NoticeA", 1000, 0));
    }
    std::ofstream(file.string() + ".tmp") << "{\"version\":1,\"pend";  // a write that never got renamed
    // Only the file under its final name counts, so the reminder saved before is still there.
    EXPECT_EQ(DesktopNotifications(file, 0).Pending().size(), 1u);
}

TEST(DesktopNotifications, DueRemindersShowAndMoveOnByTheirInterval) {
    std::vector<std::string> shown;
    DesktopNotifications n({}, 0, [&](const ScheduledNotification& s) { shown.push_back(s.key); });
    n.Schedule(Reminder("Repeating", 1000, 500));
    n.Schedule(Reminder("Once", 1200, 0));
    n.Poll(999);
    EXPECT_TRUE(shown.empty());
    // A reminder is due at its exact time, not just after it. Repeating moves on to 1000 + 500 =
    // 1500, which puts it behind Once at 1200.
    n.Poll(1000);
    EXPECT_EQ(shown, std::vector<std::string>{"Repeating"});
    ASSERT_EQ(n.Pending().size(), 2u);
    EXPECT_EQ(n.Pending()[0].key, "Once");
    EXPECT_EQ(n.Pending()[1].fireUnix, 1500);
    // Closed for a long while: each due reminder shows once, then waits for its next time after now.
    n.Poll(4321);
    // Once (1200) comes before Repeating (1500) and is then dropped. Repeating missed the times
    // from 2000 to 4000 as well but shows a single time, then skips to 4500, the first multiple of
    // its interval past 4321.
    EXPECT_EQ(shown, (std::vector<std::string>{"Repeating", "Once", "Repeating"}));
    ASSERT_EQ(n.Pending().size(), 1u);
    EXPECT_EQ(n.Pending()[0].fireUnix, 4500);
}

TEST(DesktopNotifications, APermissionRequestIsAnsweredAtTheNextPoll) {
    DesktopNotifications n;
    auto request = n.RequestPermission();
    // The caller keeps this request object, and Poll later changes its status in place.
    EXPECT_EQ(request->status, NotificationPermission::Pending);
    n.Poll(0);
    EXPECT_EQ(request->status, NotificationPermission::Authorized);
}

}  // namespace
}  // namespace quill::platform
