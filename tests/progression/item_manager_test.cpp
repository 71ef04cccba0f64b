// The catalogue, the owned and worn keys in the store, and rewards parked until the garden is back.
#include <gtest/gtest.h>

#include <set>
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"

#include "foundation/player_prefs_utils.h"
#include "platform/scene/scene.h"
#include "progression/item_manager.h"
#include "progression/love_point.h"
#include "progression/puzzle_point.h"
#include "test_support.h"

namespace quill {
namespace {

TEST(ItemManager, WornKeysReadByNameIgnoringCaseAndNoneWhenEmptyOrUnknown) {
    auto game = testing::MakeGame(testing::GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    // Pairs a stored text with the key it should read as. "Crown" is no item's name, and "3"
    // checks that a number is not taken as an enum value.
    struct Case {
        const char* stored;
        std::optional<Item::ItemKey> expected;
    } cases[] = {
        {"BowTieRed", Item::ItemKey::BowTieRed},
        {"bowtiered", Item::ItemKey::BowTieRed},
        {"RINGGREEN", Item::ItemKey::RingGreen},
        {"", std::nullopt},
        {"Crown", std::nullopt},
        {"3", std::nullopt},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetString(PlayerPrefsKeys::wearingBowTieKey, c.stored);
        EXPECT_EQ(ItemManager::GetWearingBowTieKey(), c.expected) << c.stored;
    }
    // The loop covered texts that are present. This covers a key missing from the store, which
    // must also read as nothing worn.
    PlayerPrefs::DeleteKey(PlayerPrefsKeys::wearingRingKey);
    EXPECT_EQ(ItemManager::GetWearingRingKey(), std::nullopt);
}

TEST(ItemManager, SavingStoresTheNameOrAnEmptyText) {
    auto game = testing::MakeGame(testing::GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    ItemManager::SaveWearingRingKey(Item::ItemKey::RingRainbow);
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::wearingRingKey), "RingRainbow");
    // Taking the ring off keeps the key in the store. The fallback "x" in the last check would
    // come back if the key had been removed.
    ItemManager::SaveWearingRingKey(std::nullopt);
    EXPECT_TRUE(PlayerPrefs::HasKey(PlayerPrefsKeys::wearingRingKey));
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::wearingRingKey, "x"), "");
}

TEST(ItemDatabase, EveryKeyButTheHeartOnceBowTieRedFirstEachWithItsIconAndTitles) {
    const ItemDatabase& db = ItemDatabase::Standard();
    // One less than the number of keys, because the heart is kept apart from the list and reached
    // through HeartItem.
    ASSERT_EQ(db.GetAllItems().size(), static_cast<size_t>(ItemKeyCount - 1));
    EXPECT_EQ(db.GetAllItems().front().GetItemKey(), Item::ItemKey::BowTieRed);
    std::set<Item::ItemKey> keys;
    for (const Item& item : db.GetAllItems()) keys.insert(item.GetItemKey());
    // A set drops repeats, so equal sizes mean no key is listed twice. Together with the count
    // above and the missing heart, this leaves each other key exactly once.
    EXPECT_EQ(keys.size(), db.GetAllItems().size());
    EXPECT_FALSE(keys.contains(Item::ItemKey::Heart));
    EXPECT_EQ(db.HeartItem().GetItemKey(), Item::ItemKey::Heart);
    // Titles depend on the language, so each locale gets a game of its own.
    for (const char* locale : {"en", "ja"}) {
        auto options = testing::GameOptions();
        options.locale = locale;
        auto game = testing::MakeGame(options);
        ASSERT_TRUE(game->Start("Garden"));
        ItemManager* items = ItemManager::Inst();
        // This walks the numeric values from 0 to ItemKeyCount - 1, so the enum has to stay
        // contiguous from zero. The heart is included: Find must return it although the full list
        // leaves it out.
        for (int32_t k = 0; k < ItemKeyCount; ++k) {
            const auto key = static_cast<Item::ItemKey>(k);
            const Item* item = db.Find(key);
            ASSERT_NE(item, nullptr) << k;
            EXPECT_NE(items->GetItemSprite(key), nullptr) << item->titleKey;
            // A title equal to its own key would mean that the lookup found no text in this
            // language.
            EXPECT_NE(item->GetTitle(), item->titleKey) << locale << " has a title for " << item->titleKey;
        }
    }
}

TEST(ItemManager, AStartWithNoOwnedKeysAddsTheTwoDefaultTracksOnceAndAddKeepsDuplicates) {
    testing::TempDir dir;
    using K = Item::ItemKey;
    {
        // The first game lives in its own scope, so it has quit and been destroyed before the
        // second opens the same directory.
        auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
        ASSERT_TRUE(game->Start("Garden"));
        EXPECT_EQ(ItemManager::GetMyItemKeys(), (std::vector<K>{K::MusicForest_1, K::MusicQuietTime}));
        ItemManager::AddMyItemKey(K::BowTieRed);
        ItemManager::AddMyItemKey(K::BowTieRed);
        auto copy = ItemManager::GetMyItemKeys();
        // Emptying the returned list must leave the owned one alone: the two default tracks and
        // the two bow ties still make 4.
        copy.clear();
        EXPECT_EQ(ItemManager::GetMyItemKeys().size(), 4u) << "each caller gets its own copy";
        game->Quit();
    }
    auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    // The second start finds a list that is not empty, so the defaults are not added again. The
    // order of adding and the duplicate both survive the restart.
    EXPECT_EQ(ItemManager::GetMyItemKeys(),
              (std::vector<K>{K::MusicForest_1, K::MusicQuietTime, K::BowTieRed, K::BowTieRed}));
}

TEST(ItemManager, AnOwnedListThatCannotBeReadIsNotOverwrittenByTheDefaults) {
    testing::TempDir dir;
    {
        platform::SettingsStore store(dir.Path(), testing::TestClockStart);
        // This text is no list of keys. A start that treated an unreadable list like a missing one
        // would write the two default tracks over it and lose what the player had.
        store.SetString(PlayerPrefsKeys::myItemKeys, "kept as written");
        ASSERT_TRUE(store.Save());
    }
    auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::myItemKeys), "kept as written");
    // The unreadable text stays in the store, while callers see an empty list.
    EXPECT_TRUE(ItemManager::GetMyItemKeys().empty());
}

// A returning player's garden with short cuts for changing scene and reading the two balances that
// the parked rewards are paid into.
struct RewardGame {
    testing::TempDir dir;
    std::unique_ptr<platform::FrameDriver> game;
    RewardGame() { game = testing::ReturningPlayerGarden(dir, 80, 80); }
    void Load(const char* scene) {
        // The step after the request lets the new scene take over. It also counts towards the wait
        // before a payment, so the frame counts in the tests below begin at one.
        game->GetWorld().Scenes().LoadScene(scene);
        game->Step(1);
    }
    int Love() { return LovePoint::Inst()->GetLovePointNum(); }
    int64_t Pieces() { return PlayerPrefs::GetInt64(PlayerPrefsKeys::myPiecePoint, 0); }
};

TEST(ItemManager, TwoRoundsOfHeartsArePaidTogetherOneAndAHalfSecondsAfterTheGardenLoads) {
    RewardGame g;
    g.Load("ThreeMatch");
    ItemManager::Inst()->ProvideHeartItem(40);
    // Loading the mini-game again stands for a second round. The 40 hearts must survive the change
    // of scene for the total to reach 60.
    g.Load("ThreeMatch");
    ItemManager::Inst()->ProvideHeartItem(20);
    // Twice the length of the wait, so a payment that did not look at the scene would have
    // happened by now.
    g.game->StepSeconds(3.0);
    EXPECT_EQ(ItemManager::Inst()->amountOfProvidedHeart, 60) << "a mini-game scene pays nothing";
    g.Load("Garden");
    // Read after the garden has loaded but before the payment, so the difference is the reward
    // alone.
    const int before = g.Love();
    // 1.5 s is 45 frames. Load ran one, so 43 more make 44 and nothing is paid yet; two more go
    // past the mark.
    g.game->Step(43);
    EXPECT_EQ(g.Love(), before);
    g.game->Step(2);
    EXPECT_EQ(g.Love(), before + 60);
    // Both the flag and the amount are cleared, or the next garden would pay the same 60 again.
    EXPECT_FALSE(ItemManager::Inst()->shouldProvideHeart);
    EXPECT_EQ(ItemManager::Inst()->amountOfProvidedHeart, 0);
}

TEST(ItemManager, RewardsParkedDuringTheWaitJoinThePaymentAndLaterOnesWaitForTheNextGarden) {
    RewardGame g;
    g.Load("Puzzle");
    // The same pointer is used across the scene loads below, so this test relies on the manager
    // outliving the scene it was fetched in.
    ItemManager* items = ItemManager::Inst();
    items->ProvideHeartItem(200);
    items->ProvidePuzzlePiece(3);
    g.Load("Garden");
    const int love = g.Love();
    const int64_t pieces = g.Pieces();
    int announced = 0;
    // The handler adds up the pieces it is told of, so 3 and 1 may be announced together or apart
    // and the total is still 4.
    items->PuzzlePointProvidedHandler.AddUnowned([&](int n) { announced += n; });
    // 21 frames into the wait with the one from Load, well before the 45th, so these rewards still
    // join: 200 + 5 hearts and 3 + 1 pieces.
    g.game->Step(20);
    items->ProvideHeartItem(5);
    items->ProvidePuzzlePiece(1);
    g.game->Step(30);
    EXPECT_EQ(g.Love(), love + 205);
    EXPECT_EQ(g.Pieces(), pieces + 4);
    EXPECT_EQ(announced, 4);
    // The payment for this garden is over. The wait begins when a garden loads, not when a reward
    // is parked, so 3 s in the same garden pay nothing.
    items->ProvideHeartItem(7);
    g.game->StepSeconds(3.0);
    EXPECT_EQ(g.Love(), love + 205);
    g.Load("Garden");
    // 1.6 s is 48 frames, just past the 45 of the wait. The 7 hearts then bring the total to 205 +
    // 7 = 212.
    g.game->StepSeconds(1.6);
    EXPECT_EQ(g.Love(), love + 212);
}

TEST(ItemManager, AGardenLeftDuringTheWaitKeepsTheRewardParked) {
    RewardGame g;
    ItemManager* items = ItemManager::Inst();
    // The reward is parked while a garden is already on, and the garden is then loaded anew to
    // start the wait.
    items->ProvideHeartItem(40);
    g.Load("Garden");
    g.game->Step(10);
    g.Load("ThreeMatch");
    // Some 11 frames of the wait had passed when the garden was left. 60 more would carry it past
    // 45, so a wait that went on in the mini-game would show up as a cleared flag.
    g.game->StepSeconds(2.0);
    EXPECT_TRUE(items->shouldProvideHeart);
    EXPECT_EQ(items->amountOfProvidedHeart, 40);
    g.Load("Garden");
    const int love = g.Love();
    // The new garden starts a whole wait of its own and pays the 40 once.
    g.game->StepSeconds(1.6);
    EXPECT_EQ(g.Love(), love + 40);
}

}  // namespace
}  // namespace quill
