// The desktop analytics stand-in: one JSON object a line, and a damaged file repaired at start.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/sdk/desktop_analytics.h"
#include "platform/store/durable_file.h"
#include "test_support.h"

namespace quill::platform {
namespace {

using quill::testing::TempDir;

// Checks the event log that DesktopAnalytics keeps on disk by reading it back through the class's
// own line parser. ReadEvents fails the calling test on a line that does not parse, so counting
// events also proves the whole file well formed; a file that can't be read gives an empty list.
// The clock is a function passed in, which makes event times and the names of set-aside files
// predictable. Damage and excess size are dealt with in the constructor, so the tests close one
// instance, spoil or fill the file, and open another.
std::vector<AnalyticsEvent> ReadEvents(const std::filesystem::path& file) {
    std::vector<AnalyticsEvent> events;
    std::istringstream lines(ReadWholeFile(file).value_or(""));
    std::string line;
    while (std::getline(lines, line)) {
        AnalyticsEvent e;
        EXPECT_TRUE(DesktopAnalytics::ParseEventLine(line, e)) << line;
        events.push_back(e);
    }
    return events;
}

TEST(DesktopAnalytics, EachEventIsOneLineWithItsTimeAndParameters) {
    TempDir dir;
    const auto file = DesktopAnalytics::EventsFileIn(dir.Path());
    // Captured by reference in the clock, so changing it between two calls dates the next event.
    int64_t now = 1000;
    {
        DesktopAnalytics a(file, DesktopAnalytics::CrashFileIn(dir.Path()), [&] { return now; });
        a.LogEvent("feeding", {});
        now = 1001;
        // The quotes inside the value would end the JSON string early if they were written without
        // escaping.
        const AnalyticsParameter params[] = {{"level_name", "Momo \"the\" rabbit"},
                                             {"number_of_nights", "3"}};
        a.LogEvent("app_open", params);
        a.CrashLog("Opened app.");
    }
    {
        // A second run appends.
        DesktopAnalytics a(file, {}, [&] { return now; });
        // Neither 0xff nor 0xfe can occur in UTF-8.
        const AnalyticsParameter bad[] = {{"status", std::string("\xff\xfe", 2)}};
        a.LogEvent("review_request_result", bad);
    }
    const auto events = ReadEvents(file);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "feeding");
    EXPECT_EQ(events[0].unixTime, 1000);
    EXPECT_TRUE(events[0].parameters.empty());
    EXPECT_EQ(events[1].name, "app_open");
    EXPECT_EQ(events[1].unixTime, 1001);
    ASSERT_EQ(events[1].parameters.size(), 2u);
    EXPECT_EQ(events[1].parameters[0].value, "Momo \"the\" rabbit");
    EXPECT_EQ(events[2].name, "review_request_result");  // ill-formed UTF-8 replaced, the line still reads
    EXPECT_EQ(ReadWholeFile(DesktopAnalytics::CrashFileIn(dir.Path())).value_or(""), "Opened app.\n");
}

TEST(DesktopAnalytics, ADamagedFileIsSetAsideWithItsWholeLinesCarriedOver) {
    // Three kinds of damage: a line cut off before its newline, a complete line that is not JSON,
    // and valid JSON whose time is a string instead of a number.
    const char* tails[] = {"{\"time\":5,\"event\":\"touch", "garbage\n",
                           "{\"time\":\"x\",\"event\":\"a\",\"params\":{}}\n"};
    for (const char* tail : tails) {
        SCOPED_TRACE(tail);
        TempDir dir;
        const auto file = DesktopAnalytics::EventsFileIn(dir.Path());
        {
            DesktopAnalytics a(file, {}, [] { return int64_t{1}; });
            a.LogEvent("feeding", {});
            a.LogEvent("touching", {});
        }
        {
            std::ofstream out(file, std::ios::app);
            out << tail;
        }
        DesktopAnalytics a(file, {}, [] { return int64_t{77}; });
        // The suffix is the time given by the clock of the instance that found the damage.
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / "events.jsonl.corrupt-77"));
        a.LogEvent("gift_event", {});
        const auto events = ReadEvents(file);
        // Two whole lines carried over plus the new event; the damaged tail is not among them.
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[1].name, "touching");
        EXPECT_EQ(events[2].name, "gift_event");
    }
}

TEST(DesktopAnalytics, ALargeFileIsRolledOverAtStart) {
    TempDir dir;
    const auto file = DesktopAnalytics::EventsFileIn(dir.Path());
    {
        DesktopAnalytics a(file, {}, [] { return int64_t{1}; });
        const AnalyticsParameter big[] = {{"pad", std::string(4096, 'x')}};
        // Each line is longer than its 4096-byte padding, and the loop writes one more than fits
        // the limit, so the file exceeds MaxEventsFileBytes whatever its value.
        for (size_t i = 0; i * 4096 <= DesktopAnalytics::MaxEventsFileBytes; ++i) a.LogEvent("feeding", big);
    }
    DesktopAnalytics a(file, {}, [] { return int64_t{2}; });
    a.LogEvent("touching", {});
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".1"));
    const auto events = ReadEvents(file);
    // Unlike the damaged file, a rolled-over one hands no events on to its successor.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "touching");
}

TEST(DesktopAnalytics, TheDependencyCheckAnswersAvailable) {
    std::atomic<int> answers{0};
    {
        DesktopAnalytics a({}, {}, [] { return int64_t{0}; });
        a.CheckAndFixDependencies([&](AnalyticsDependencyStatus s) {
            EXPECT_EQ(s, AnalyticsDependencyStatus::Available);
            ++answers;
        });
    }
    // Read only after the instance is destroyed, by which time the answer must have arrived,
    // exactly once.
    EXPECT_EQ(answers.load(), 1);
}

}  // namespace
}  // namespace quill::platform
