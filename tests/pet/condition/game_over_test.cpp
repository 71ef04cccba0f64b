// Starvation at start-up, the game-over panel and the revival.
#include <gtest/gtest.h>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "pet/behaviour/brain.h"
#include "pet/condition/feeling.h"
#include "pet/condition/game_over.h"
#include "pet/condition/stomach.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "progression/level.h"
#include "progression/love_point.h"
#include "test_support.h"

namespace quill {
namespace {

// 64 bits wide, so that hours multiplied by it have the same width as the stored unix times they
// are subtracted from.
constexpr int64_t Hour = 3600;

// A rabbit last played `hoursAway` before the clock's start, with `stomach` and its counter at 0.
std::unique_ptr<platform::FrameDriver> Away(const testing::TempDir& dir, int stomach, int64_t hoursAway,
                                            bool openingDone = true) {
    {
        platform::SettingsStore store(dir.Path(), testing::TestClockStart);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, openingDone ? 1 : 0);
        store.SetInt(PlayerPrefsKeys::stomach, stomach);
        // With the counter at 0 the hunger intervals are measured from the last play alone, which
        // makes the hours in the cases exact.
        store.SetInt(PlayerPrefsKeys::elapsedSecondsOfStomach, 0);
        store.SetInt(PlayerPrefsKeys::feeling, 70);
        store.SetInt(PlayerPrefsKeys::level, 4);
        store.SetInt(PlayerPrefsKeys::lovePoint, 33);
        store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, testing::TestClockStart - hoursAway * Hour);
        // A new game has no name or birth yet (a stored birth counts as an opening done).
        if (openingDone) {
            store.SetString(PlayerPrefsKeys::name, "Pip");
            // Birth lies 200 h back, before the last play in every case that stores one, the
            // longest absence there being 96 h.
            store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, testing::TestClockStart - 200 * Hour);
        }
        EXPECT_TRUE(store.Save());
    }
    auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
    EXPECT_TRUE(game->Start("Garden"));
    // Returns without running a frame, so the callers' frame counts start at the first frame of
    // the scene.
    return game;
}

bool PanelShown() {
    GameOver* g = GameOver::Inst();
    // Relies on the panel being the first child of the GameOver object. Another child put in front
    // of it would be tested instead.
    return g->GetObject().Child(0)->ActiveSelf();
}

TEST(GameOver, StarvationEndsTheGameOneAndAHalfSecondsInAtTheHundredPointMark) {
    // Hunger takes 10 points per 17280 s, and the rabbit dies when the raw value reaches -100.
    // From 100, 96 h are 20 intervals: 100 - 200 = -100, dead; 95 h hold 19 whole ones and end at
    // -90. From 0, 48 h are 10 intervals, and from 50, 72 h are 15, each landing on -100. One hour
    // less leaves -90.
    struct Case {
        int stomach;
        int64_t hours;
        bool dies;
    } cases[] = {{100, 95, false}, {100, 96, true}, {0, 47, false},
                 {0, 48, true},    {50, 72, true},  {50, 71, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stomach " << c.stomach << ", away " << c.hours << " h");
        testing::TempDir dir;
        auto game = Away(dir, c.stomach, c.hours);
        // The check starts in the first frame and waits 45 frames.
        game->Step(45);
        // Even a rabbit that has starved is not over yet after 45 frames, or 1.5 s. The next
        // single frame decides.
        EXPECT_FALSE(GameOver::Inst()->IsPlayingGameOver);
        game->Step(1);
        EXPECT_EQ(GameOver::Inst()->IsPlayingGameOver, c.dies);
        EXPECT_EQ(PanelShown(), c.dies);
        game->StepSeconds(1.0);
        // A second later the game over must hold the brain's command, which keeps the rabbit's own
        // acts from running behind the panel.
        if (c.dies) {
            EXPECT_TRUE(Brain::Inst()->IsPlayingCommand());
        }
    }
}

TEST(GameOver, NoGameOverBeforeTheOpeningIsDone) {
    testing::TempDir dir;
    // An empty stomach and 200 h away are far past the death mark, so the unfinished opening is
    // what holds the game over back.
    auto game = Away(dir, 0, 200, false);
    game->StepSeconds(3.0);
    EXPECT_FALSE(GameOver::Inst()->IsPlayingGameOver);
}

TEST(GameOver, TheRevivalFeedsTenAndReloadsTheGardenWithEverythingElseKept) {
    testing::TempDir dir;
    // 60 h are 12 whole intervals, 120 points below an empty stomach, so the rabbit is dead at
    // start.
    auto game = Away(dir, 0, 60);
    game->StepSeconds(2.0);
    ASSERT_TRUE(GameOver::Inst()->IsPlayingGameOver);
    // Read now and not compared with the seeded 70, because the 60 h away have already lowered it.
    const int feeling = Feeling::Inst()->GetFeelingNum();
    GameOver::Inst()->restartBtn->Click();
    // Frames for the scene to reload. From here Inst() gives the objects of the new scene, so no
    // pointer from before may be used.
    game->Step(2);
    EXPECT_EQ(Stomach::Inst()->GetStomachNum(), 10);
    EXPECT_EQ(Feeling::Inst()->GetFeelingNum(), feeling);
    EXPECT_EQ(Level::Inst()->GetCurrentLevel(), 4);
    EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), 33);
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::name), "Pip");
    // The reload stores the time of the click as the last play: two seconds had been played. The
    // old absence is therefore not applied a second time.
    EXPECT_EQ(PlayerPrefs::GetInt64(PlayerPrefsKeys::unixTimeOfLastPlay), testing::TestClockStart + 2);
    EXPECT_FALSE(GameOver::Inst()->IsPlayingGameOver);
    // Three seconds are 90 frames, well past the 46 that the new scene's own starvation check
    // needs.
    game->StepSeconds(3.0);
    EXPECT_FALSE(GameOver::Inst()->IsPlayingGameOver) << "the reloaded stomach's death value is 0";
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Stomach::Inst()->GetStomachNum(), 10);
}

}  // namespace
}  // namespace quill
