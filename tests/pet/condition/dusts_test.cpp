// Dust over time away through the headless garden: the day's threshold, absences added up, Android's
// start-up counted once, debug mode, and the heaps with the clean button all or none.
#include <gtest/gtest.h>

#include <vector>

#include "debug/debug_flags.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/header_canvas.h"
#include "pet/condition/cleaning_event.h"
#include "pet/condition/dusts.h"
#include "platform/app/automation.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/panel_group.h"
#include "progression/love_point.h"
#include "test_support.h"

namespace quill {
namespace {

using platform::Object;
using platform::PlatformKind;
using quill::testing::GameOptions;
using quill::testing::MakeGame;
using quill::testing::TempDir;
using quill::testing::TestClockStart;

// The three heaps and the clean button: how many are shown.
int ShownParts() {
    Dusts& d = *Dusts::Inst();
    int shown = 0;
    for (Object* o : {d.dustFirst.Get(), d.dustSecond.Get(), d.dustThird.Get(), d.cleanBtn.Get()}) {
        // Reports a part that does not exist without stopping the count. The null test in the next
        // line then keeps the missing part from being used.
        EXPECT_NE(o, nullptr);
        if (o && o->ActiveInHierarchy()) ++shown;
    }
    return shown;
}

// Starts a Garden whose last play was awaySeconds before the clock's start, with storedCounter
// seconds already added up since the last cleaning. A negative awaySeconds puts the last play in
// the future, as after a clock set back.
std::unique_ptr<platform::FrameDriver> Garden(const TempDir& dir, int64_t awaySeconds, int storedCounter = 0,
                                              PlatformKind platform = PlatformKind::Desktop) {
    {
        platform::SettingsStore store(dir.Path(), TestClockStart);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        // A full stomach keeps starvation and its game-over panel out of the dust tests, whose
        // absences are too short to use it up.
        store.SetInt(PlayerPrefsKeys::stomach, 100);
        store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart - awaySeconds);
        store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, TestClockStart - awaySeconds);
        store.SetInt(PlayerPrefsKeys::elapsedSecondsSinceTheLastCleaning, storedCounter);
        EXPECT_TRUE(store.Save());
    }
    auto game = MakeGame(GameOptions(dir.Path(), platform));
    EXPECT_TRUE(game->Start("Garden"));
    game->Step(2);
    return game;
}

TEST(Dusts, AFreshGameShowsNoDust) {
    auto game = MakeGame(GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(2);
    EXPECT_EQ(ShownParts(), 0);
    EXPECT_EQ(Dusts::elapsedSecondsSinceTheLastCleaning(), 0);
}

// One start: the seconds away, the counter stored before it, and the counter and shown parts
// expected after it. The parts are either 0 or 4, since the three heaps and the button appear
// together.
struct StartCase {
    int64_t away;
    int stored;
    int expectedCounter;
    int expectedShown;
};

class DustsAtStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(DustsAtStart, ShowAllOrNothingByTheTimeAwayAddedUp) {
    const StartCase& c = GetParam();
    TempDir dir;
    auto game = Garden(dir, c.away, c.stored);
    EXPECT_EQ(Dusts::elapsedSecondsSinceTheLastCleaning(), c.expectedCounter);
    EXPECT_EQ(ShownParts(), c.expectedShown);
}

// The threshold is 86400 s and includes that value: 23 h 59 min is 86340 s and shows nothing, and
// 60 s more completes the day. In the last case 86400 - 3600 = 82800 falls below it, so the dust
// is hidden again although the stored counter had reached the day.
INSTANTIATE_TEST_SUITE_P(Absences, DustsAtStart,
                         ::testing::Values(StartCase{23 * 3600 + 59 * 60, 0, 86340, 0},
                                           StartCase{60, 86340, 86400, 4},
                                           StartCase{12 * 3600, 12 * 3600, 86400, 4},
                                           // Further time away only raises the counter.
                                           StartCase{3600, 90000, 93600, 4},
                                           // A clock set back lowers it.
                                           StartCase{-3600, 86400, 82800, 0}));

TEST(Dusts, ReturnsToTheForegroundAddUpAndPlayTimeDoesNot) {
    TempDir dir;
    auto game = Garden(dir, 0);
    game->Background(12 * 3600);
    EXPECT_EQ(ShownParts(), 0);
    // Ten minutes of play that must not count. With them the total after the next absence would be
    // 43200 + 600 + 43199 = 86999 and the dust would already show.
    game->StepSeconds(600);
    game->Background(12 * 3600 - 1);
    // 43200 + 43199 is one second short of a day. The absence of one second below completes it.
    EXPECT_EQ(Dusts::elapsedSecondsSinceTheLastCleaning(), 86399);
    EXPECT_EQ(ShownParts(), 0);
    game->Background(1);
    EXPECT_EQ(ShownParts(), 4);
}

TEST(Dusts, AnAndroidColdStartCountsTheTimeAwayOnce) {
    TempDir dir;
    auto game = Garden(dir, 13 * 3600, 0, PlatformKind::Android);
    game->Step(5);
    // Thirteen hours counted twice would be 26 h, enough to bring out the dust after barely half a
    // day away.
    EXPECT_EQ(Dusts::elapsedSecondsSinceTheLastCleaning(), 13 * 3600);
}

TEST(Dusts, InDebugModeEveryStartAndReturnAddsAFullDay) {
    TempDir dir;
    {
        platform::SettingsStore store(dir.Path(), TestClockStart);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        // Last play equals the clock's start, so the start itself adds nothing to the counter.
        store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart);
        ASSERT_TRUE(store.Save());
    }
    auto game = MakeGame(GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    // Debug mode goes on after the game has started, so that start ran without it. The two calls
    // below repeat what a start does with the flag set.
    DebugFlags::SetDebugMode(true);
    // The order matters: this call raises the counter, and ReflectDust then shows or hides the
    // parts by the counter's value.
    Dusts::Inst()->ReflectElapsedTime();
    Dusts::Inst()->ReflectDust();
    EXPECT_EQ(ShownParts(), 4);
    game->Background(5);
    // One day from the direct call and one from the return. The five real seconds are not in the
    // sum, so the full day replaces the measured time and is not added to it.
    EXPECT_EQ(Dusts::elapsedSecondsSinceTheLastCleaning(), 2 * 86400);
}

TEST(Dusts, RemovingTheDustHidesEverythingUntilAnotherDayAway) {
    TempDir dir;
    auto game = Garden(dir, 86400);
    ASSERT_EQ(ShownParts(), 4);
    // Cleaning also sets the counter to 0, so the next dust needs a whole new day of absence.
    Dusts::Inst()->RemoveDusts();
    EXPECT_EQ(ShownParts(), 0);
    EXPECT_EQ(Dusts::elapsedSecondsSinceTheLastCleaning(), 0);
    game->Background(86400);
    EXPECT_EQ(ShownParts(), 4);
}

TEST(CleaningEvent, TheCleanButtonOpensThePanelAndItsButtonCleansForTwentyLovePoints) {
    TempDir dir;
    auto game = Garden(dir, 86400);
    game->Step(30);
    ASSERT_EQ(ShownParts(), 4);
    CleaningEvent& cleaning = *CleaningEvent::Inst();
    EXPECT_FALSE(cleaning.IsPanelShown());
    platform::GameScriptTarget script(*game, nullptr);
    ASSERT_TRUE(script.TapObject("CleanBtn"));
    EXPECT_TRUE(cleaning.IsPanelShown());
    // The header is made invisible while the panel is open and must be back at full alpha once it
    // closes.
    EXPECT_EQ(HeaderCanvas::Inst()->canvasGroup->Alpha(), 0.0f);
    // Read before the cleaning, because the reward is checked as a difference and not as a fixed
    // total.
    const int love = LovePoint::Inst()->GetLovePointNum();
    ASSERT_TRUE(script.TapObject("cleaningBtn"));
    EXPECT_FALSE(cleaning.IsPanelShown());
    EXPECT_EQ(ShownParts(), 0);
    EXPECT_EQ(Dusts::elapsedSecondsSinceTheLastCleaning(), 0);
    EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), love + CleaningEvent::RewardLovePoint);
    EXPECT_EQ(HeaderCanvas::Inst()->canvasGroup->Alpha(), 1.0f);
    // The clean button went with the dust.
    EXPECT_FALSE(script.TapObject("CleanBtn"));
}

}  // namespace
}  // namespace quill
