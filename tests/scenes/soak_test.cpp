// A simulated year of random play, headless: taps, drags, feeding, stroking, time in the background and
// clock jumps, with the invariants checked after every step. QUILL_SOAK_DAYS sets the length (default 30
// in the suite; 365 for the full year by hand).
#include <gtest/gtest.h>

#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cstdlib>
#include <random>
#include <string>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/scene_changer.h"
#include "foundation/scene_type.h"
#include "pet/condition/feeling.h"
#include "pet/condition/stomach.h"
#include "platform/app/automation.h"
#include "platform/store/settings_store.h"
#include "progression/love_point.h"
#include "test_support.h"

namespace quill {
namespace {

using quill::testing::GameOptions;
using quill::testing::MakeGame;
using quill::testing::TempDir;
using quill::testing::TestClockStart;

// Bytes of the heap in use. Under AddressSanitizer the resident size mostly shows its quarantine of freed
// blocks, so its own count of live allocations is used instead.
int64_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<int64_t>(mallinfo2().uordblks);
#endif
}

TEST(Soak, RandomPlayForMonthsKeepsEveryInvariant) {
    const char* daysText = std::getenv("QUILL_SOAK_DAYS");
    const int64_t days = daysText && *daysText ? std::atoll(daysText) : 30;
    TempDir dir;
    {
        platform::SettingsStore store(dir.Path(), TestClockStart);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        store.SetString(PlayerPrefsKeys::name, "Pip");
        store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, TestClockStart);
        ASSERT_TRUE(store.Save());
    }
    auto game = MakeGame(GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    platform::GameScriptTarget input(*game, nullptr);
    std::mt19937 rng(20240611);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };

    const int64_t end = TestClockStart + days * 86400;
    int64_t trueTime = TestClockStart;  // the clock as it would be without the player's jumps
    int64_t heapAtQuarter = 0;
    int steps = 0, sceneVisits = 0;
    while (trueTime < end) {
        ++steps;
        switch (std::uniform_int_distribution<int>(0, 7)(rng)) {
            case 0:
                input.Tap(uniform(0, 1080), uniform(0, 1920));
                break;
            case 1:
                input.Tap(350, 1730);
                game->StepSeconds(uniform(0.5, 4));
                break;  // feed
            case 2:
                input.Drag(520, 1000, 560, 1020, uniform(0.3, 3));
                break;  // stroke
            case 3:
                input.Drag(uniform(0, 1080), uniform(0, 1920), uniform(0, 1080), uniform(0, 1920), 0.5);
                break;
            case 4:
                game->StepSeconds(uniform(0.1, 20));
                break;
            case 5: {
                const double away = uniform(60, 3 * 86400);
                game->Background(away);
                trueTime += static_cast<int64_t>(away);
                break;
            }
            default: {
                // The player moves the clock by up to two years either way, and later sets it right.
                game->GetApp().EnterBackground();
                game->Clock()->SetUnixSeconds(trueTime + static_cast<int64_t>(uniform(-2, 2) * 365 * 86400));
                game->GetApp().EnterForeground();
                game->StepSeconds(uniform(0.1, 5));
                game->GetApp().EnterBackground();
                trueTime += 3600;
                game->Clock()->SetUnixSeconds(trueTime);
                game->GetApp().EnterForeground();
                break;
            }
        }
        game->Step(1);
        ASSERT_FALSE(game->HasQuit());
        // A tap on a mini-game button leaves the garden: stay a moment, then come back as the player would.
        if (game->GetWorld().Scenes().ActiveScene()->Name() != "Garden") {
            game->StepSeconds(uniform(0.5, 3));
            SceneChanger::ChangeScene(SceneType::Garden);
            for (int i = 0; i < 30 * 10 && game->GetWorld().Scenes().ActiveScene()->Name() != "Garden"; ++i)
                game->Step(1);
            ASSERT_EQ(game->GetWorld().Scenes().ActiveScene()->Name(), "Garden") << "step " << steps;
            ++sceneVisits;
        }
        const int stomach = Stomach::Inst()->GetStomachNum(), feeling = Feeling::Inst()->GetFeelingNum();
        ASSERT_TRUE(stomach >= 0 && stomach <= 100) << "step " << steps << ": stomach " << stomach;
        ASSERT_TRUE(feeling >= 0 && feeling <= 100) << "step " << steps << ": feeling " << feeling;
        ASSERT_GE(LovePoint::Inst()->GetLovePointNum(), 0) << "step " << steps;
        ASSERT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::stomach, 50), stomach) << "step " << steps;
        ASSERT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::openingIsCompleted), 1) << "step " << steps;
        // Play never moves the birth (a clock set back may leave the time counters below zero for a while:
        // that is the rule, and the stats above must not show it).
        ASSERT_EQ(PlayerPrefs::GetInt64(PlayerPrefsKeys::unixTimeOfBirth, 0), TestClockStart);
        ASSERT_FALSE(PlayerPrefs::Store().IsReadOnly());
        if (!heapAtQuarter && trueTime >= TestClockStart + (end - TestClockStart) / 4)
            heapAtQuarter = LiveHeapBytes();
    }
    // Memory stays flat once the garden has settled.
    EXPECT_LT(LiveHeapBytes() - heapAtQuarter, 8 << 20) << steps << " steps, " << sceneVisits << " mini-game visits";
    game->Quit();
    platform::SettingsStore reopened(dir.Path(), TestClockStart);
    EXPECT_FALSE(reopened.MovedAsideTo().has_value());
    EXPECT_TRUE(reopened.UnreadableKeys().empty());
    EXPECT_EQ(reopened.GetString(PlayerPrefsKeys::name), "Pip");
}

}  // namespace
}  // namespace quill
