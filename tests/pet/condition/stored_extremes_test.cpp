// Stored values no game run writes (edited or damaged stores) and clocks moved by decades: stats stay in
// range, nothing overflows, and moving the clock back and forward again costs only the real time away.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>

#include "foundation/elapsed_time.h"
#include "foundation/player_prefs_keys.h"
#include "pet/condition/birth.h"
#include "pet/condition/feeling.h"
#include "pet/condition/size.h"
#include "pet/condition/stomach.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text_label.h"
#include "progression/level_ui.h"
#include "progression/love_point.h"
#include "test_support.h"

namespace quill {
namespace {

using quill::testing::GameOptions;
using quill::testing::MakeGame;
using quill::testing::TempDir;
using quill::testing::TestClockStart;

// Widened to int64_t because the store's integers are 64-bit, while IntMax below stays an int as
// it goes straight into the stat methods.
constexpr int64_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t Int64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t Int64Max = std::numeric_limits<int64_t>::max();
constexpr int IntMax = std::numeric_limits<int>::max();

// Writes the store on disk before the game opens the same folder. The defaults skip the opening
// and set the last play to the clock's start, so no time away is counted. The case's own values go
// in last and can therefore replace a default, as the cases with an extreme last play do. A failed
// ASSERT here leaves only this helper, not the calling test.
void Seed(const TempDir& dir, const std::map<std::string, int64_t>& ints) {
    platform::SettingsStore store(dir.Path(), TestClockStart);
    store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
    store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart);
    for (const auto& [key, value] : ints) store.SetInt(key, value);
    ASSERT_TRUE(store.Save());
}

struct ExtremeCase {
    const char* what;
    std::map<std::string, int64_t> stored;
    std::function<void()> act;  // after the garden has started
    int stomach;
    int feeling;
    // Unlike the shown stomach, this value may sink below 0: from 0, a decrease of 10 leaves the
    // stomach at 0 and this at -10.
    int deathValue;
};

// Stats that a case does not store start at 50, which is why many rows expect 50. A stomach
// counter at the int64 limit is worth more points than an int holds, so the loss is capped at
// IntMax and the death value ends at 100 - 2147483647 = -2147483547, which still fits an int.
TEST(StoredExtremes, StatsAreClampedOnLoadAndSaturateWhenTheyChange) {
    const ExtremeCase cases[] = {
        {"the lowest int, then one decrease",
         {{PlayerPrefsKeys::stomach, Int32Min}, {PlayerPrefsKeys::feeling, Int32Min}},
         [] {
             // The stored minimum has to be raised to 0 on load first; only then does taking 10
             // give exactly -10 for the death value.
             Stomach::Inst()->DecreaseStomachNum(10);
             Feeling::Inst()->IncreaseFeelingNum(-1);
         },
         0,
         0,
         -10},
        {"above 100",
         {{PlayerPrefsKeys::stomach, 250}, {PlayerPrefsKeys::feeling, Int64Max}},
         nullptr,
         100,
         100,
         0},
        {"below 0", {{PlayerPrefsKeys::stomach, -5}, {PlayerPrefsKeys::feeling, Int64Min}}, nullptr, 0, 0, 0},
        {"the largest increase",
         {{PlayerPrefsKeys::stomach, 50}},
         [] {
             // 50 + IntMax does not fit an int, so the sum has to be limited before or while it is
             // formed, not clamped afterwards.
             Stomach::Inst()->IncreaseStomachNum(IntMax);
             Feeling::Inst()->IncreaseFeelingNum(IntMax);
         },
         100,
         100,
         0},
        {"the largest decrease",
         {{PlayerPrefsKeys::stomach, 100}},
         [] { Stomach::Inst()->DecreaseStomachNum(IntMax); },
         0,
         50,
         100 - IntMax},
        {"the lowest increase",
         {},
         [] { Stomach::Inst()->IncreaseStomachNum(std::numeric_limits<int>::min()); },
         0,
         50,
         0},
        {"a counter at the int64 limit",
         {{PlayerPrefsKeys::stomach, 100}, {PlayerPrefsKeys::elapsedSecondsOfStomach, Int64Max}},
         nullptr,
         0,
         50,
         100 - IntMax},
        {"a counter at the negative int64 limit",
         {{PlayerPrefsKeys::elapsedSecondsOfStomach, Int64Min},
          {PlayerPrefsKeys::elapsedSecondsOfFeeling, Int64Min}},
         nullptr,
         50,
         50,
         0},
        // Before 1970 the game never wrote: read as missing, it counts no time away.
        {"a last play at the lowest int64",
         {{PlayerPrefsKeys::stomach, 100}, {PlayerPrefsKeys::unixTimeOfLastPlay, Int64Min}},
         nullptr,
         100,
         50,
         0},
        {"a last play a second before 1970",
         {{PlayerPrefsKeys::stomach, 100}, {PlayerPrefsKeys::unixTimeOfLastPlay, -1}},
         nullptr,
         100,
         50,
         0},
        {"a last play at the highest int64",
         {{PlayerPrefsKeys::unixTimeOfLastPlay, Int64Max}},
         nullptr,
         50,
         50,
         0},
    };
    for (const ExtremeCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Seed(dir, c.stored);
        auto game = MakeGame(GameOptions(dir.Path()));
        ASSERT_TRUE(game->Start("Garden"));
        // Rows with nullptr test loading alone; calling an empty std::function would throw.
        if (c.act) c.act();
        EXPECT_EQ(Stomach::Inst()->GetStomachNum(), c.stomach);
        EXPECT_EQ(Feeling::Inst()->GetFeelingNum(), c.feeling);
        EXPECT_EQ(Stomach::Inst()->stomachNumForDeathDecision, c.deathValue);
        // Death begins at -100: the row ending at -10 lives, and the rows ending at 100 - IntMax
        // are dead.
        EXPECT_EQ(Stomach::Inst()->JudgeDead(), c.deathValue < -99);
        game->Quit();
    }
}

TEST(StoredExtremes, NegativeLovePointsAndLevelsReadAsZero) {
    TempDir dir;
    Seed(dir, {{PlayerPrefsKeys::lovePoint, -40}, {PlayerPrefsKeys::level, -3}});
    auto game = MakeGame(GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(2);
    EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), 0);
    // Adding 5 must give 5. A result of -35 would mean the stored -40 was only hidden by the
    // getter and still used in the sum.
    LovePoint::Inst()->IncreaseLovePointNum(5);
    EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), 5);
    ASSERT_NE(LevelUI::Inst()->levelText, nullptr);
    // Only the end of the label is compared, so the text before the colon is free to change.
    EXPECT_TRUE(LevelUI::Inst()->levelText->text.ends_with(": Lv 0")) << LevelUI::Inst()->levelText->text;
}

// 36525 x 864 is 365.25 x 86400 = 31557600 seconds a year without fractions. The total,
// 2524608000, is past the int32 maximum of 2147483647, so the product has to be formed in 64 bits.
constexpr int64_t Years80 = int64_t{80} * 36525 * 864;  // 80 x 365.25 days

struct ClockCase {
    const char* what;
    std::vector<int64_t> clockAtEachReturn;  // Unix time set while in the background, before each return
    int stomach;
    int feeling;
};

// Feeling falls by 10 for each hour away, so jumps that cancel out to 3 hours leave 70 and those
// that leave one hour give 90. The stomach loses nothing in that time. In the last row the first
// jump already empties both stats, and going back does not refill them.
TEST(Clocks, TimeAwayIsCountedIn64BitsSoAClockSetBackAndForwardCostsOnlyTheRealTime) {
    const ClockCase cases[] = {
        {"back 80 years, then forward again 3 hours later",
         {TestClockStart - Years80, TestClockStart + 3 * 3600},
         100,
         70},
        {"back a day, then forward again an hour later",
         {TestClockStart - 86400, TestClockStart + 3600},
         100,
         90},
        {"forward 80 years", {TestClockStart + Years80}, 0, 0},
        // The counter stays negative until the clock has caught up: an hour played in the past costs nothing.
        {"back 80 years, then an hour on there",
         {TestClockStart - Years80, TestClockStart - Years80 + 3600},
         100,
         100},
        {"to the fake clock's limits and back",
         {platform::FakeClock::MaxUnixSeconds, -platform::FakeClock::MaxUnixSeconds, TestClockStart + 1800},
         0,
         0},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Seed(dir, {{PlayerPrefsKeys::stomach, 100}, {PlayerPrefsKeys::feeling, 100}});
        auto game = MakeGame(GameOptions(dir.Path()));
        ASSERT_TRUE(game->Start("Garden"));
        for (int64_t clock : c.clockAtEachReturn) {
            // The clock moves only between these two calls, so the whole jump counts as time away
            // and not as time played.
            game->GetApp().EnterBackground();
            game->Clock()->SetUnixSeconds(clock);
            game->GetApp().EnterForeground();
        }
        EXPECT_EQ(Stomach::Inst()->GetStomachNum(), c.stomach);
        EXPECT_EQ(Feeling::Inst()->GetFeelingNum(), c.feeling);
        // The counters are kept whole in the store, not cut to 32 bits.
        platform::SettingsStore store(dir.Path(), TestClockStart);
        // A second store reads the folder while the game is still running, so the counter must
        // already have been saved by the return to the foreground.
        EXPECT_EQ(store.GetInt64(PlayerPrefsKeys::elapsedSecondsOfFeeling),
                  Feeling::Inst()->elapsedSecondsOfFeeling());
        game->Quit();
    }
}

// Age is now minus birth. For the lowest birth the true difference is above Int64Max and stops
// there. For the highest, -Int64Max equals Int64Min + 1, so the age is that plus the clock's
// start: hugely negative, yet exact.
TEST(Clocks, ABirthTimeAtTheInt64LimitsGivesASizeWithoutOverflow) {
    for (int64_t birth : {Int64Min, Int64Max}) {
        TempDir dir;
        Seed(dir, {{PlayerPrefsKeys::unixTimeOfBirth, birth}});
        auto game = MakeGame(GameOptions(dir.Path()));
        ASSERT_TRUE(game->Start("Garden"));
        game->Step(2);
        EXPECT_EQ(Birth::GetElapsedSecondsFromBirth(),
                  birth == Int64Min ? Int64Max : Int64Min + 1 + TestClockStart)
            << birth;
        // One birth gives an enormous age and the other a negative one; the size formula must
        // yield neither infinity nor NaN for either.
        EXPECT_TRUE(std::isfinite(Size::Inst()->CalcSizeNum()));
        game->Quit();
    }
}

}  // namespace
}  // namespace quill
