// The love point balance: stored at once on every change, observable, never below zero, never wrapping.
#include <gtest/gtest.h>

#include <limits>

#include "foundation/player_prefs_keys.h"
#include "platform/store/settings_store.h"
#include "progression/love_point.h"
#include "test_support.h"

namespace quill {
namespace {

using testing::TempDir;

TEST(LovePoint, LoadsTheStoredBalanceAndSavesEveryChangeBeforeSubscribersHear) {
    TempDir dir;
    {
        platform::SettingsStore store(dir.Path(), testing::TestClockStart);
        store.SetInt(PlayerPrefsKeys::lovePoint, 120);
        ASSERT_TRUE(store.Save());
    }
    auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    LovePoint* lp = LovePoint::Inst();
    ASSERT_NE(lp, nullptr);
    EXPECT_EQ(lp->GetLovePointNum(), 120);
    std::vector<int64_t> storedWhenHeard;
    // The subscriber opens a second store on the same directory, so it sees what has reached the
    // disk at the moment it is called, not the game's copy in memory. A fallback of -1 would mark
    // a missing value.
    lp->SubscribeActionUnowned([&](int) {
        platform::SettingsStore other(dir.Path(), testing::TestClockStart);
        storedWhenHeard.push_back(other.GetInt64(PlayerPrefsKeys::lovePoint, -1));
    });
    lp->IncreaseLovePointNum(40);
    lp->DecreaseLovePointNum(500);
    lp->IncreaseLovePointNum(0);
    // 120 + 40 is 160; taking 500 from that stops at 0; adding 0 changes nothing but still calls
    // the subscriber, which gives the third entry.
    EXPECT_EQ(storedWhenHeard, (std::vector<int64_t>{160, 0, 0}));
    EXPECT_EQ(lp->GetLovePointNum(), 0);
}

TEST(LovePoint, AHugeSumStaysAtTheLargestIntInsteadOfWrapping) {
    auto game = testing::MakeGame(testing::GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    LovePoint* lp = LovePoint::Inst();
    // Leaves room for 5 more, so adding 100 would overflow an int. The balance has to stop at the
    // largest value, since a wrapped one would be negative.
    lp->IncreaseLovePointNum(std::numeric_limits<int>::max() - 5);
    lp->IncreaseLovePointNum(100);
    EXPECT_EQ(lp->GetLovePointNum(), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace quill
