// Hunger and mood over real time, through the headless game: creation, background and return.
#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "foundation/elapsed_time.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/scene_changer.h"
#include "pet/condition/feeling.h"
#include "pet/condition/stomach.h"
#include "platform/log/log.h"
#include "platform/store/settings_store.h"
#include "test_support.h"

namespace quill {
namespace {

using platform::PlatformKind;
using platform::SettingsStore;
using quill::testing::GameOptions;
using quill::testing::MakeGame;
using quill::testing::TempDir;
using quill::testing::TestClockStart;

// Turns seconds into the frame counts that Step takes.
constexpr int kFramesPerSecond = 30;

// A returning player's store: the opening is completed, so no new game wipes what is seeded.
void Seed(const TempDir& dir, const std::map<std::string, int64_t>& ints) {
    // The store is closed when this function returns, before the caller opens a game on the same
    // directory. A failed ASSERT here ends only this function.
    SettingsStore store(dir.Path(), TestClockStart);
    store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
    for (const auto& [key, value] : ints) store.SetInt(key, value);
    ASSERT_TRUE(store.Save());
}

// Opens a store of its own, so it sees what has reached the disk and not what the running game
// holds in memory. The odd fallback stands out from the real values when a key is missing.
int StoredInt(const TempDir& dir, const std::string& key, int fallback = -12345) {
    SettingsStore store(dir.Path(), TestClockStart);
    return store.GetInt(key, fallback);
}

TEST(Stomach, AFreshGameStartsAtFiftyAndFifty) {
    auto game = MakeGame(GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    EXPECT_EQ(Stomach::Inst()->GetStomachNum(), 50);
    EXPECT_EQ(Feeling::Inst()->GetFeelingNum(), 50);
    EXPECT_EQ(ElapsedTime::GetElapsedTimeFromLastPlay(), 0);
}

// The seconds away and the counter stored before them, then the stomach and the counter expected
// after the start. Every case begins with a stomach of 80.
struct AwayCase {
    int64_t awaySeconds;
    int storedCounter;
    int expectedStomach;
    int expectedCounter;
};

class StomachAway : public ::testing::TestWithParam<AwayCase> {};

TEST_P(StomachAway, AppliesWholeIntervalsAndDropsTheRemainder) {
    const AwayCase& c = GetParam();
    TempDir dir;
    Seed(dir, {{PlayerPrefsKeys::stomach, 80},
               {PlayerPrefsKeys::elapsedSecondsOfStomach, c.storedCounter},
               {PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart - c.awaySeconds}});
    auto game = MakeGame(GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    // Checked without running a frame: the time away has been applied by the time Start returns.
    EXPECT_EQ(Stomach::Inst()->GetStomachNum(), c.expectedStomach);
    EXPECT_EQ(Stomach::Inst()->elapsedSecondsOfStomach(), c.expectedCounter);
}

// An interval is 17280 s and costs 10 points. 40000 s hold two, 34560 s, and once an interval is
// used the counter restarts at 0 instead of keeping the rest. Three days are 15 intervals, and 80
// - 150 = -70 is shown as 0. A negative absence is kept as a negative counter.
INSTANTIATE_TEST_SUITE_P(Table, StomachAway,
                         ::testing::Values(AwayCase{17279, 0, 80, 17279},   // one second short
                                           AwayCase{1, 17279, 70, 0},       // completes the interval
                                           AwayCase{40000, 0, 60, 0},       // two intervals, 5440 s lost
                                           AwayCase{-500, 0, 80, -500},     // clock set back: no decrease
                                           AwayCase{86400 * 3, 0, 0, 0}));  // 150 below: floor at 0

TEST(Stomach, DeathIsJudgedFromTheRawValueOfTheLastDecrease) {
    auto game = MakeGame(GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    Stomach& s = *Stomach::Inst();
    EXPECT_FALSE(s.JudgeDead());
    s.DecreaseStomachNum(50);
    // The raw value is counted from the visible stomach, which is 0 after the first decrease: 0 -
    // 99 = -99, one point short of death.
    s.DecreaseStomachNum(99);
    EXPECT_EQ(s.GetStomachNum(), 0);
    EXPECT_EQ(s.stomachNumForDeathDecision, -99);
    EXPECT_FALSE(s.JudgeDead());
    // Again from 0 and not from the earlier -99, so the result is -100 and not -199. Starvation
    // has to come from one large decrease; small ones do not add up to it.
    s.DecreaseStomachNum(100);
    EXPECT_EQ(s.stomachNumForDeathDecision, -100);
    EXPECT_TRUE(s.JudgeDead());
    // If a decrease of 0 were applied, it would overwrite the death value with 0 and bring a dead
    // rabbit back to life.
    s.DecreaseStomachNum(0);   // ignored
    s.IncreaseStomachNum(10);  // increases leave the death value alone
    EXPECT_EQ(s.stomachNumForDeathDecision, -100);
    EXPECT_EQ(s.GetStomachNum(), 10);
}

TEST(Stomach, IncreasesClampAtOneHundredAndRestartTheCounter) {
    TempDir dir;
    // 95 + 10 passes the limit of 100 and is cut to it. The seeded 1000 s show that feeding also
    // discards hunger time already collected.
    Seed(dir, {{PlayerPrefsKeys::stomach, 95}, {PlayerPrefsKeys::elapsedSecondsOfStomach, 1000}});
    auto game = MakeGame(GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    Stomach::Inst()->IncreaseStomachNum(10);
    EXPECT_EQ(Stomach::Inst()->GetStomachNum(), 100);
    EXPECT_EQ(Stomach::Inst()->elapsedSecondsOfStomach(), 0);
    // Durable when the setter returns: another connection sees it while the game still runs.
    EXPECT_EQ(StoredInt(dir, PlayerPrefsKeys::stomach), 100);
    EXPECT_EQ(StoredInt(dir, PlayerPrefsKeys::elapsedSecondsOfStomach), 0);
}

TEST(Stomach, SubscribersSeeEveryChangeAfterTheSaver) {
    TempDir dir;
    auto game = MakeGame(GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    std::vector<int> seen;
    int storedWhenNotified = -1;
    // The callback refers to locals of this test, and its registration is unowned, so nothing
    // removes it when they go out of scope.
    Stomach::Inst()->SubscribeActionUnowned([&](int v) {
        seen.push_back(v);
        // Reads the setting from inside the notification. Finding the new value there shows that
        // the saver ran before this subscriber.
        storedWhenNotified = PlayerPrefs::GetInt(PlayerPrefsKeys::stomach, -1);
    });
    Stomach::Inst()->IncreaseStomachNum(20);
    Stomach::Inst()->IncreaseStomachNum(0);
    // 50 + 20 gives 70. The increase by 0 changes nothing but still notifies, hence the second 70.
    EXPECT_EQ(seen, (std::vector<int>{70, 70}));
    EXPECT_EQ(storedWhenNotified, 70);
}

TEST(Stomach, EachPauseAddsTheWholeForegroundTimeSinceTheSceneStarted) {
    auto game = MakeGame(GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(60 * kFramesPerSecond);
    // A pause and return with no time between them, so what the counter gains comes from play time
    // alone.
    game->Background(0);
    EXPECT_EQ(Stomach::Inst()->elapsedSecondsOfStomach(), 60);
    game->Step(60 * kFramesPerSecond);
    game->Background(0);
    // The second pause adds all 120 s since the scene started and not just the 60 s since the
    // first pause, so the first minute is in the sum twice: 180.
    EXPECT_EQ(Stomach::Inst()->elapsedSecondsOfStomach(), 60 + 120);
}

TEST(Feeling, FallsFivePerHalfHourAndLogsItsCounter) {
    TempDir dir;
    // Five hours are 18000 s, ten half hours at 5 points each: 50 points, which takes the feeling
    // from 50 to exactly 0.
    Seed(dir,
         {{PlayerPrefsKeys::feeling, 50}, {PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart - 5 * 3600}});
    // Drops lines logged by earlier tests, so the two lines looked for below must come from this
    // start.
    platform::log::ClearRecentLines();
    auto game = MakeGame(GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    EXPECT_EQ(Feeling::Inst()->GetFeelingNum(), 0);
    EXPECT_EQ(Feeling::Inst()->elapsedSecondsOfFeeling(), 0);
    std::vector<std::string> lines;
    for (const auto& l : platform::log::RecentLines()) lines.push_back(l.text);
    // The whole line has to match, so a change to the wording of the log breaks this test.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FeelingElapsed: 18000"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FeelingReduce: 50"), lines.end());
}

TEST(Feeling, IncreasesClampAndRestartTheCounter) {
    auto game = MakeGame(GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    // 1000 s is less than the half hour of one interval, so it stays in the counter and the
    // feeling keeps its 50.
    game->Background(1000);
    EXPECT_EQ(Feeling::Inst()->elapsedSecondsOfFeeling(), 1000);
    Feeling::Inst()->IncreaseFeelingNum(30);
    Feeling::Inst()->IncreaseFeelingNum(30);
    // 50 + 30 + 30 would be 110 and is cut to 100.
    EXPECT_EQ(Feeling::Inst()->GetFeelingNum(), 100);
    EXPECT_EQ(Feeling::Inst()->elapsedSecondsOfFeeling(), 0);
}

class TimeAwayOnce : public ::testing::TestWithParam<PlatformKind> {};

// The start-up can pass through more than one place that applies time away, such as the return to
// the foreground on Android. Three frames give a second one the chance to run.
TEST_P(TimeAwayOnce, IsAppliedExactlyOnceAtStartUp) {
    TempDir dir;
    Seed(dir, {{PlayerPrefsKeys::stomach, 80},
               {PlayerPrefsKeys::feeling, 80},
               {PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart - 40000}});
    auto game = MakeGame(GameOptions(dir.Path(), GetParam()));
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(3);
    // 40000 s hold two hunger intervals: 80 - 20 = 60. Applied twice it would be 40.
    EXPECT_EQ(Stomach::Inst()->GetStomachNum(), 60);
    // The same 40000 s are 22 half hours, 110 points, so the feeling lands on its floor.
    EXPECT_EQ(Feeling::Inst()->GetFeelingNum(), 0);
}

INSTANTIATE_TEST_SUITE_P(Platforms, TimeAwayOnce,
                         ::testing::Values(PlatformKind::Desktop, PlatformKind::Android, PlatformKind::Editor,
                                           PlatformKind::iOS));

TEST(ElapsedTime, EveryReaderOfAReturnSeesTheSameTimeAway) {
    auto game = MakeGame(GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    game->Background(3600);
    // The stomach keeps the 3600 s (below its interval); the feeling used two whole intervals of the same
    // 3600 s.
    EXPECT_EQ(Stomach::Inst()->elapsedSecondsOfStomach(), 3600);
    // Two half hours at 5 points: 50 - 10 = 40.
    EXPECT_EQ(Feeling::Inst()->GetFeelingNum(), 40);
    // The stomach and the feeling have both used the time away by now. Reading it does not clear
    // it, so their order does not matter.
    EXPECT_EQ(ElapsedTime::GetElapsedTimeFromLastPlay(), 3600);
}

TEST(ElapsedTime, AChangeOfTimeZoneBetweenRunsDoesNotChangeTheTimeAway) {
    TempDir dir;
    {
        auto game = MakeGame(GameOptions(dir.Path()));
        ASSERT_TRUE(game->Start("Garden"));
        // Quitting stores the time of the last play, which the second run measures from.
        game->Quit();
    }
    // The second run starts 600 s later on the clock but nine hours further east. If local time
    // were stored or compared, the result would be off by 32400 s.
    auto options = GameOptions(dir.Path(), PlatformKind::Desktop, TestClockStart + 600);
    options.utcOffsetSeconds = 9 * 3600;
    auto game = MakeGame(options);
    ASSERT_TRUE(game->Start("Garden"));
    EXPECT_EQ(Stomach::Inst()->elapsedSecondsOfStomach(), 600);
}

TEST(ElapsedTime, AVisitToAMiniGameCountsAsTimeAway) {
    auto game = MakeGame(GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(10);
    SceneChanger::ChangeScene(SceneType::Puzzle);
    // The change of scene takes effect in this frame, and leaving the garden stores the last play
    // time.
    game->Step(1);
    int64_t leftAt = ElapsedTime::unixTimeOfLastPlay();
    EXPECT_EQ(leftAt, game->Clock()->NowUnixSeconds());
    // TryInst gives null when the scene has no stomach, which makes it the call to use outside the
    // garden.
    EXPECT_EQ(Stomach::TryInst(), nullptr);
    // One frame short of 600 s: the frame that carries out the change back to the garden is the
    // last one and makes the time away exactly 600 s.
    game->Step(600 * kFramesPerSecond - 1);
    SceneChanger::ChangeScene(SceneType::Garden);
    game->Step(1);
    ASSERT_NE(Stomach::TryInst(), nullptr);
    EXPECT_EQ(Stomach::Inst()->elapsedSecondsOfStomach(), 600);
}

TEST(ElapsedTime, UnixTimesPast2038StayWholeIntegers) {
    // Signed 32-bit seconds end at 2147483647, in January 2038. This value lies beyond that, so a
    // time squeezed through an int anywhere on the way would come out wrong.
    constexpr int64_t after2038 = 2'200'000'000;
    TempDir dir;
    {
        SettingsStore store(dir.Path(), after2038);
        store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, after2038 - 3600);
        ASSERT_TRUE(store.Save());
    }
    auto game = MakeGame(GameOptions(dir.Path(), PlatformKind::Desktop, after2038));
    ASSERT_TRUE(game->Start("Garden"));
    EXPECT_EQ(Stomach::Inst()->elapsedSecondsOfStomach(), 3600);
    game->Quit();
    SettingsStore reopened(dir.Path(), after2038);
    // Read back from disk after the quit, with the 64-bit getter. No frame was run, so the stored
    // time equals the clock's start.
    EXPECT_EQ(reopened.GetInt64(PlayerPrefsKeys::unixTimeOfLastPlay), after2038);
}

}  // namespace
}  // namespace quill
