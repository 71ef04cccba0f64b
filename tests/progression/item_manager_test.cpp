// The worn bow tie and ring keys in the store.
#include <gtest/gtest.h>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "progression/item_manager.h"
#include "test_support.h"

namespace quill {
namespace {

// Checks how worn items travel between the preference store and optional item keys. Items are
// stored by name; reading ignores case and gives no key for text that names no item, and saving no
// key writes an empty string. Each test starts a game first, then works on the preferences
// directly.
TEST(ItemManager, WornKeysReadByNameIgnoringCaseAndNoneWhenEmptyOrUnknown) {
    auto game = testing::MakeGame(testing::GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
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
    // "3" is among the rows so that digits are not taken for an enum's number.
    for (const Case& c : cases) {
        PlayerPrefs::SetString(PlayerPrefsKeys::wearingBowTieKey, c.stored);
        EXPECT_EQ(ItemManager::GetWearingBowTieKey(), c.expected) << c.stored;
    }
    // A missing key must read like an empty one.
    PlayerPrefs::DeleteKey(PlayerPrefsKeys::wearingRingKey);
    EXPECT_EQ(ItemManager::GetWearingRingKey(), std::nullopt);
}

TEST(ItemManager, SavingStoresTheNameOrAnEmptyText) {
    auto game = testing::MakeGame(testing::GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    ItemManager::SaveWearingRingKey(Item::ItemKey::RingRainbow);
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::wearingRingKey), "RingRainbow");
    ItemManager::SaveWearingRingKey(std::nullopt);
    EXPECT_TRUE(PlayerPrefs::HasKey(PlayerPrefsKeys::wearingRingKey));
    // The fallback "x" would come back if the key were missing, so getting "" proves that an empty
    // text was stored.
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::wearingRingKey, "x"), "");
}

}  // namespace
}  // namespace quill
