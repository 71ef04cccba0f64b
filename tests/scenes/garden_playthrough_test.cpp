// Play-throughs of the headless game: a long absence, quitting, and scene round trips.
#include <gtest/gtest.h>

#include "foundation/elapsed_time.h"
#include "foundation/player_prefs_keys.h"
#include "pet/condition/feeling.h"
#include "pet/condition/stomach.h"
#include "platform/scene/scene.h"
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

// Carries no state of its own; it only lets the suite below run the same body once per platform,
// read through GetParam().
class FourDaysAway : public ::testing::TestWithParam<PlatformKind> {};

TEST_P(FourDaysAway, EmptiesTheStomachResetsItsCounterAndStarvesTheRabbit) {
    TempDir dir;
    {
        // The block closes this store before the game opens the same directory, so the seeded
        // values come from disk.
        SettingsStore store(dir.Path(), TestClockStart);
        store.SetInt(PlayerPrefsKeys::stomach, 100);
        store.SetInt(PlayerPrefsKeys::elapsedSecondsOfStomach, 0);
        // 96 * 3600 is 345,600 seconds, four days before the game's clock starts.
        store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart - 96 * 3600);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        ASSERT_TRUE(store.Save());
    }
    auto game = MakeGame(GameOptions(dir.Path(), GetParam()));
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(45);
    EXPECT_EQ(Stomach::Inst()->GetStomachNum(), 0);
    EXPECT_EQ(Stomach::Inst()->elapsedSecondsOfStomach(), 0);
    // Unlike the shown stomach, which stops at 0, this value keeps falling: 100 before the absence
    // and -100 after means 200 points over 345,600 seconds, or one per 1,728.
    EXPECT_EQ(Stomach::Inst()->stomachNumForDeathDecision, -100);
    EXPECT_TRUE(Stomach::Inst()->JudgeDead());
    game->Quit();

    // A fresh store reads what Quit left on disk. The -1 defaults make a missing key fail instead
    // of passing for 0.
    SettingsStore after(dir.Path(), TestClockStart);
    EXPECT_EQ(after.GetInt(PlayerPrefsKeys::stomach, -1), 0);
    EXPECT_EQ(after.GetInt(PlayerPrefsKeys::elapsedSecondsOfStomach, -1), 0);
    EXPECT_EQ(after.GetInt64(PlayerPrefsKeys::unixTimeOfLastPlay), TestClockStart + 1);  // 45 frames later
}

INSTANTIATE_TEST_SUITE_P(Platforms, FourDaysAway,
                         ::testing::Values(PlatformKind::Desktop, PlatformKind::Android));

TEST(GardenPlaythrough, QuittingWritesTheLastPlayAndTheNextRunSeesTheTimeAway) {
    TempDir dir;
    {
        // The first run ends ten seconds after TestClockStart and is destroyed before the second
        // opens the same directory.
        auto game = MakeGame(GameOptions(dir.Path()));
        ASSERT_TRUE(game->Start("Garden"));
        game->StepSeconds(10);
        game->Quit();
        EXPECT_TRUE(game->HasQuit());
    }
    // The clock starts 17,280 seconds after the first run stopped. At one point per 1,728 seconds
    // that costs ten points, so 40 means the stomach stood at 50.
    auto game = MakeGame(GameOptions(dir.Path(), PlatformKind::Desktop, TestClockStart + 10 + 17280));
    ASSERT_TRUE(game->Start("Garden"));
    EXPECT_EQ(Stomach::Inst()->GetStomachNum(), 40);
}

TEST(GardenPlaythrough, MiniGameShellsCanBeVisitedAndLeft) {
    auto game = MakeGame(GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    for (const char* scene : {"Puzzle", "Garden", "ThreeMatch", "Garden"}) {
        game->GetWorld().Scenes().LoadScene(scene);
        // The active scene is checked only after two frames, which give the requested load time to
        // take effect.
        game->Step(2);
        EXPECT_EQ(game->GetWorld().Scenes().ActiveScene()->Name(), scene);
    }
    EXPECT_NE(Stomach::TryInst(), nullptr);
}

}  // namespace
}  // namespace quill
