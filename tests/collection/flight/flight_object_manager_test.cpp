// Which butterflies and birds fly: owned and not switched off, the switch kept in the store across runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "collection/flight/flight_object.h"
#include "collection/flight/flight_object_manager.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "progression/item_manager.h"
#include "test_support.h"

namespace quill {
namespace {

using K = Item::ItemKey;

// Keys come out in the order of flightObjects, so the tests' vector comparisons check order as
// well as membership. A ref that no longer resolves is skipped, which would show up as a missing
// key and not as a crash.
std::vector<K> ShownKeys() {
    std::vector<K> shown;
    for (const auto& ref : FlightObjectManager::Inst()->flightObjects) {
        if (FlightObject* f = ref.Get(); f && f->GetObject().ActiveSelf()) shown.push_back(f->GetItemKey());
    }
    return shown;
}

// The owned keys are written once the garden is already up, so the status update has to follow for
// the flyers to reflect them. The folder stays with the caller, which can start another game on
// it.
std::unique_ptr<platform::FrameDriver> GardenOwning(const testing::TempDir& dir,
                                                    const std::vector<K>& owned) {
    auto game = testing::ReturningPlayerGarden(dir, 80, 80);
    ItemManager::SaveMyItemKeys(owned);
    FlightObjectManager::Inst()->UpdateFlightObjectsActiveStatus();
    return game;
}

TEST(FlightObjectManager, CollectsTheTenFlightObjectsInChildOrderAndShowsOnlyOwnedOnes) {
    testing::TempDir dir;
    auto game = testing::ReturningPlayerGarden(dir, 80, 80);
    FlightObjectManager* manager = FlightObjectManager::Inst();
    ASSERT_NE(manager, nullptr);
    // Asserted first, because front() and back() on an empty vector are undefined.
    ASSERT_EQ(manager->flightObjects.size(), 10u);
    EXPECT_EQ(manager->flightObjects.front()->GetItemKey(), K::ButterflyDarkBlue);
    EXPECT_EQ(manager->flightObjects.back()->GetItemKey(), K::BirdBrown);
    // Only the default tracks are owned at first.
    EXPECT_TRUE(ShownKeys().empty());

    // The track and the bow tie are owned too but are no flyers, so they must not turn up among
    // the shown keys.
    ItemManager::SaveMyItemKeys({K::MusicForest_1, K::ButterflyRed, K::BirdYellow, K::BowTieRed});
    manager->UpdateFlightObjectsActiveStatus();
    EXPECT_EQ(ShownKeys(), (std::vector<K>{K::ButterflyRed, K::BirdYellow}));
}

TEST(FlightObjectManager, SwitchingOffHidesAtOnceAndStaysOffAcrossRuns) {
    testing::TempDir dir;
    {
        // The inner scope ends this game before the next one opens the same folder, so the second
        // run can only know what was stored.
        auto game = GardenOwning(dir, {K::ButterflyRed, K::ButterflyWhite, K::BirdBlue});
        FlightObjectManager::Inst()->InactivateFlightObject(K::ButterflyWhite);
        FlightObjectManager::Inst()->InactivateFlightObject(K::ButterflyWhite);  // added once
        EXPECT_EQ(ShownKeys(), (std::vector<K>{K::ButterflyRed, K::BirdBlue}));
        EXPECT_EQ(FlightObjectManager::GetInactiveFlightObjectKeys(), std::vector<K>{K::ButterflyWhite});
        game->Step(2);
        PlayerPrefs::Save();
    }
    // Neither the owned keys nor the status update are repeated here: loading the garden must
    // itself read both lists and apply them.
    auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(2);
    EXPECT_EQ(ShownKeys(), (std::vector<K>{K::ButterflyRed, K::BirdBlue}));
}

TEST(FlightObjectManager, SwitchingOnRemovesTheKeyAndShowsItAgain) {
    testing::TempDir dir;
    auto game = GardenOwning(dir, {K::ButterflyBlack, K::BirdRed});
    FlightObjectManager* manager = FlightObjectManager::Inst();
    // ButterflyBlack sits in the middle, so taking it out shows that the keys around it keep their
    // order. ButterflyBlue is switched off without being owned, for the last step below.
    manager->SaveInactiveFlightObjectKeys({K::BirdRed, K::ButterflyBlack, K::ButterflyBlue});
    manager->UpdateFlightObjectsActiveStatus();
    EXPECT_TRUE(ShownKeys().empty());

    // No status update follows: activating must change the list and refresh the flyers in one
    // call.
    manager->ActivateFlightObject(K::ButterflyBlack);
    EXPECT_EQ(ShownKeys(), std::vector<K>{K::ButterflyBlack});
    EXPECT_EQ(FlightObjectManager::GetInactiveFlightObjectKeys(),
              (std::vector<K>{K::BirdRed, K::ButterflyBlue}));
    // A key not in the list leaves it as it is.
    manager->ActivateFlightObject(K::BirdBrown);
    EXPECT_EQ(FlightObjectManager::GetInactiveFlightObjectKeys(),
              (std::vector<K>{K::BirdRed, K::ButterflyBlue}));
    // Switched on but not owned: still hidden.
    manager->ActivateFlightObject(K::ButterflyBlue);
    // BirdRed is owned but still in the switched-off list, and ButterflyBlue has left the list but
    // is not owned, so ButterflyBlack alone passes both conditions.
    EXPECT_EQ(ShownKeys(), std::vector<K>{K::ButterflyBlack});
}

TEST(FlightObjectManager, AnAbsentListReadsAsNoneSwitchedOff) {
    testing::TempDir dir;
    auto game = GardenOwning(dir, {K::BirdBrown});
    // Removing the key itself tests a missing entry, which is a different case from a stored empty
    // list.
    PlayerPrefs::DeleteKey(PlayerPrefsKeys::inactiveFlightObjectKeys);
    EXPECT_TRUE(FlightObjectManager::GetInactiveFlightObjectKeys().empty());
    FlightObjectManager::Inst()->UpdateFlightObjectsActiveStatus();
    EXPECT_EQ(ShownKeys(), std::vector<K>{K::BirdBrown});
}

TEST(FlightObjectManager, ANewlyOwnedOneFliesFromTheNextGardenLoad) {
    testing::TempDir dir;
    auto game = GardenOwning(dir, {K::ButterflyRed});
    ItemManager::AddMyItemKey(K::BirdBlue);  // as the puzzle grants it
    // Granting the item changes what is owned but not what is shown; the flyers are evaluated
    // again only by the load below.
    EXPECT_EQ(ShownKeys(), std::vector<K>{K::ButterflyRed});
    platform::SceneManager& scenes = game->GetWorld().Scenes();
    scenes.LoadScene("Garden");
    game->Step(2);
    EXPECT_EQ(ShownKeys(), (std::vector<K>{K::ButterflyRed, K::BirdBlue}));
}

}  // namespace
}  // namespace quill
