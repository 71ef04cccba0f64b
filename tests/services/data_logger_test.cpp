// The daily app-open event and the analytics start-up, through the headless game.
#include <gtest/gtest.h>

#include "foundation/player_prefs_keys.h"
#include "platform/sdk/desktop_analytics.h"
#include "platform/store/durable_file.h"
#include "platform/store/settings_store.h"
#include "services/data_logger.h"
#include "services/event_log.h"
#include "test_support.h"

namespace quill {
namespace {

using testing::TempDir;

// Cuts to the start of the UTC day: 90'000 % 86'400 is 3'600, so 90'000 gives 86'400. It holds for
// times from 1970 on, because the remainder of a negative number is negative and would round up.
int64_t MidnightBefore(int64_t unix) {
    return unix - unix % 86'400;
}

// Returns copies, so the events outlive the game they came from; RunGarden destroys its game as it
// returns. Another kind of analytics service gives an empty list.
std::vector<platform::AnalyticsEvent> AppOpens(platform::FrameDriver& game) {
    auto* analytics = dynamic_cast<platform::DesktopAnalytics*>(&game.GetWorld().Get<platform::Analytics>());
    std::vector<platform::AnalyticsEvent> opens;
    if (!analytics) return opens;
    for (auto& e : analytics->Logged()) {
        if (e.name == platform::AnalyticsNames::EventAppOpen) opens.push_back(e);
    }
    return opens;
}

// Runs the garden for a second at `clock` on the data in `dir` and gives its app-open events.
std::vector<platform::AnalyticsEvent> RunGarden(const TempDir& dir, int64_t clock,
                                                std::vector<std::string>* crash = nullptr) {
    // Each call is a fresh start of the game, so only what was saved in `dir` carries over from
    // one run to the next.
    auto game = testing::MakeGame(testing::GameOptions(dir.Path(), platform::PlatformKind::Desktop, clock));
    EXPECT_TRUE(game->Start("Garden"));
    game->StepSeconds(1);
    EXPECT_TRUE(DataLogger::Inst()->IsReady());
    if (crash) {
        *crash = dynamic_cast<platform::DesktopAnalytics&>(game->GetWorld().Get<platform::Analytics>())
                     .CrashLines();
    }
    return AppOpens(*game);
}

// Four starts around one midnight. The event must come once for each calendar day, not once per
// start or per 24 hours.
TEST(DataLogger, OneAppOpenADayWithTheNameAndTheNights) {
    TempDir dir;
    {
        // The inner block closes this store before the game opens the same directory.
        platform::SettingsStore store(dir.Path(), testing::TestClockStart);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        store.SetString(PlayerPrefsKeys::name, "Momo");
        store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, testing::TestClockStart - 3 * 86'400 - 60);
        store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, testing::TestClockStart);
        ASSERT_TRUE(store.Save());
    }
    // Two minutes before midnight, 23:58:00. The later starts follow from it: +60 is 23:59:00,
    // +125 is 00:00:05 of the next day, and +3600 is 00:58:00 of that same new day.
    const int64_t lateEvening = MidnightBefore(testing::TestClockStart) + 86'400 - 120;
    std::vector<std::string> crash;
    auto first = RunGarden(dir, lateEvening, &crash);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0].parameters.size(), 2u);
    EXPECT_EQ(first[0].parameters[0], (platform::AnalyticsParameter{"level_name", "Momo"}));
    EXPECT_EQ(first[0].parameters[1].name, "number_of_nights");
    EXPECT_EQ(crash, std::vector<std::string>{"Opened app."});
    // A second start the same evening logs nothing; one just after midnight logs the new day's.
    EXPECT_TRUE(RunGarden(dir, lateEvening + 60).empty());
    EXPECT_EQ(RunGarden(dir, lateEvening + 125).size(), 1u);
    EXPECT_TRUE(RunGarden(dir, lateEvening + 3600).empty());
}

// The directory is empty, so no name is stored. The parameter is still sent, as the text "null",
// and keeps its first place.
TEST(DataLogger, WithoutANameTheLevelNameIsNull) {
    TempDir dir;
    const auto opens = RunGarden(dir, testing::TestClockStart);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].parameters[0], (platform::AnalyticsParameter{"level_name", "null"}));
}

TEST(EventLog, EventsReachTheAnalyticsFileOfTheDataDirectory) {
    TempDir dir;
    {
        // The game is gone before the file is read, so the check sees what a finished run leaves
        // behind.
        auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
        ASSERT_TRUE(game->Start("Garden"));
        game->Step(2);
        EventLog::Analytics("review_request_result", "status", "accepted");
    }
    const std::string text =
        platform::ReadWholeFile(platform::DesktopAnalytics::EventsFileIn(dir.Path())).value_or("");
    // Matches the written text exactly, so the order of the fields and the absence of spaces are
    // part of what is checked.
    EXPECT_NE(text.find("\"event\":\"review_request_result\",\"params\":{\"status\":\"accepted\"}"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace quill
