// The field items through the headless garden: placing, regrowth over time away, picking and its pay.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/player_camera.h"
#include "pet/condition/item_mushroom_controller.h"
#include "platform/physics/collider.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/store/settings_store.h"
#include "progression/love_point.h"
#include "test_support.h"

namespace quill {
namespace {

using platform::Object;
using platform::PlatformKind;
using quill::testing::GameOptions;
using quill::testing::MakeGame;
using quill::testing::ReturningPlayerGarden;
using quill::testing::TempDir;
using quill::testing::TestClockStart;

// Looks the controller up on every call instead of keeping a pointer, so it needs a running Garden
// scene.
ItemMushroomController& Field() {
    return *ItemMushroomController::Inst();
}
size_t Standing() {
    return Field().StandingItems().size();
}
// The count of items picked since the last crop. It returns to 0 when time away brings a new crop.
int Obtained() {
    return ItemMushroomController::numberOfObtainedItem();
}
// Seconds away added up over several absences, and set back to 0 when a new crop is due.
int AwayTotal() {
    return ItemMushroomController::elapsedSecondsOfPlacedItem();
}

// One item a frame: a full crop stands after twelve frames.
constexpr int PlaceFrames = 13;

// Turns each position into text from x and z with six decimals and leaves height out. Two items on
// one spot give the same text and collapse in the set, so a set smaller than the list means a
// shared spot.
std::set<std::string> SpotsOf(const std::vector<Object*>& items) {
    std::set<std::string> out;
    for (Object* o : items) {
        const glm::vec3 p = o->GetTransform().Position();
        out.insert(std::to_string(p.x) + "," + std::to_string(p.z));
    }
    return out;
}

TEST(CarrotField, AFirstStartPlacesAFullCropOneAFrameOnDistinctSpots) {
    auto game = MakeGame(GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    // Twelve items on distinct spots need at least twelve candidates to choose from.
    EXPECT_GE(Field().itemPositionCandidates.size(), 12u);
    game->Step(3);
    // At one item a frame the field cannot be full yet. This would fail if the whole crop were
    // placed at once.
    EXPECT_LT(Standing(), 12u);
    game->Step(PlaceFrames);
    const auto items = Field().StandingItems();
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(SpotsOf(items).size(), 12u);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(items[i]->CompareTag("ItemMashroom"));
        if (items[i]->Name() != ItemMushroomController::GoldenInstanceName) {
            // Names follow the order of placing and start at 1. A golden mushroom has its own name
            // but still uses up a number: if the fifth item is golden, the sixth is still
            // FieldItem_6.
            EXPECT_EQ(items[i]->Name(), "FieldItem_" + std::to_string(i + 1));
        }
    }
    EXPECT_EQ(Obtained(), 0);
    EXPECT_EQ(AwayTotal(), 0);
}

// Picking `count` items as the camera hands over a tapped one (its ray and tag test are the camera's).
void Pick(platform::FrameDriver& game, int count) {
    for (int i = 0; i < count; ++i) {
        Object* target = nullptr;
        for (Object* o : Field().StandingItems()) {
            auto* c = o->GetComponent<platform::Collider>();
            // A tapped item has its collider switched off while it finishes, so requiring an
            // enabled collider keeps it from being picked twice. The last match in the list is
            // taken.
            if (c && c->Enabled()) target = o;
        }
        // A failed ASSERT leaves this helper and not the test that called it, so the calling test
        // goes on to its own checks.
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(PlayerCamera::Inst()->touchedItemHook);
        PlayerCamera::Inst()->touchedItemHook(*target);
        // One second covers the half second until the item counts and the time until it
        // disappears, so the next round and the caller see a settled field.
        game.StepSeconds(1.0);
    }
}

TEST(CarrotField, PickedItemsComeBackOnlyAfterHalfAnHourAwayInTotal) {
    TempDir dir;
    auto game = ReturningPlayerGarden(dir, 80, 80);
    game->Step(PlaceFrames);
    ASSERT_EQ(Standing(), 12u);
    Pick(*game, 5);
    EXPECT_EQ(Standing(), 7u);
    EXPECT_EQ(Obtained(), 5);

    // Ten minutes is too short for a new crop. The seconds are kept towards the next absence and
    // the picked count stays at 5.
    game->Background(600);
    game->Step(PlaceFrames);
    EXPECT_EQ(Standing(), 7u);
    EXPECT_EQ(AwayTotal(), 600);
    EXPECT_EQ(Obtained(), 5);

    // 25 more minutes make 600 + 1500 = 2100 s, past the 1800 s of half an hour. The crop is
    // filled up again, and the total goes to 0 instead of carrying over the 300 s left.
    game->Background(25 * 60);
    game->Step(PlaceFrames);
    EXPECT_EQ(Standing(), 12u);
    EXPECT_EQ(AwayTotal(), 0);
    EXPECT_EQ(Obtained(), 0);
}

TEST(CarrotField, PlayTimeInTheGardenDoesNotCountTowardANewCrop) {
    TempDir dir;
    auto game = ReturningPlayerGarden(dir, 80, 80);
    game->Step(PlaceFrames);
    Pick(*game, 2);
    game->StepSeconds(40 * 60);
    // An absence of zero seconds makes the game handle a return without adding time. Forty minutes
    // of play would be past the half hour if they counted, so ten items and a total of 0 show that
    // they do not.
    game->Background(0);
    game->Step(PlaceFrames);
    EXPECT_EQ(Standing(), 10u);
    EXPECT_EQ(AwayTotal(), 0);
}

TEST(CarrotField, ANormalItemPaysOneAndTheGoldenMushroomFifteenHalfASecondAfterTheTap) {
    auto game = MakeGame(GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(PlaceFrames);
    // Make one of each kind: the field's own golden template, placed like any item.
    struct Case {
        bool golden;
        int pay;
    };
    for (const Case c : {Case{false, 1}, Case{true, 15}}) {
        Object* item = nullptr;
        for (Object* o : Field().StandingItems()) {
            // The golden kind is told apart by its instance name. The last matching item in the
            // list is used.
            if ((o->Name() == ItemMushroomController::GoldenInstanceName) == c.golden) item = o;
        }
        // The crop is random and may hold no golden mushroom. In that case one is made from the
        // field's template and given the name that marks the kind.
        if (!item) {
            item = game->GetWorld().Scenes().Instantiate(Field().goldenMushroomTemplate);
            item->SetName(ItemMushroomController::GoldenInstanceName);
        }
        const int before = LovePoint::Inst()->GetLovePointNum();
        const int obtained = Obtained();
        Field().TouchedItem(*item);
        // A second tap before the first is done counts nothing: its collider is off.
        EXPECT_FALSE(item->GetComponent<platform::Collider>()->Enabled());
        // The checks at 0.4 s and 0.6 s bracket the half second: nothing is paid at the first and
        // the full amount at the second.
        game->StepSeconds(0.4);
        EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), before) << c.golden;
        game->StepSeconds(0.2);
        EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), before + c.pay) << c.golden;
        // A golden mushroom pays 15 but still counts as one picked item.
        EXPECT_EQ(Obtained(), obtained + 1);
        // Brings the time since the tap to 1.1 s, so this item and its sparkle are finished before
        // the next case reads its starting values.
        game->StepSeconds(0.5);
    }
}

TEST(CarrotField, TheItemGoesAfterItsPunchAndTheSparkleASecondAfterTheTap) {
    auto game = MakeGame(GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(PlaceFrames);
    // A Ref, unlike a plain pointer, can still be asked after the object is destroyed: it then
    // gives null.
    platform::Ref<Object> item = Field().StandingItems().front();
    // Copied before the tap because the item is gone by the end of the test.
    const glm::vec3 at = item->GetTransform().Position();
    Field().TouchedItem(*item.Get());
    game->Step(1);
    Object* sparkle = game->GetWorld().Scenes().FindObject("StarEffect");
    ASSERT_NE(sparkle, nullptr);
    platform::Ref<Object> effect = sparkle;
    EXPECT_NEAR(sparkle->GetTransform().Position().y, at.y + 0.25f, 1e-4f);
    // About 0.63 s after the tap the item is gone and the sparkle is still there. The 0.5 s below
    // take it to about 1.13 s, past the sparkle's one second.
    game->StepSeconds(0.6);
    EXPECT_EQ(item.Get(), nullptr);
    EXPECT_NE(effect.Get(), nullptr);
    game->StepSeconds(0.5);
    EXPECT_EQ(effect.Get(), nullptr);
}

TEST(CarrotField, AnObjectWithoutTheFieldTagIsIgnored) {
    auto game = MakeGame(GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    Object* other = game->GetWorld().Scenes().CreateObject("Stone");
    Field().TouchedItem(*other);
    // Waits past the half second after which a real item pays, so a late payment would be noticed
    // as well.
    game->StepSeconds(1.0);
    EXPECT_EQ(Obtained(), 0);
    EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), 0);
}

TEST(CarrotField, OnAndroidTheStartUpReturnToTheForegroundFillsTheFieldOnce) {
    TempDir dir;
    {
        platform::SettingsStore store(dir.Path(), TestClockStart);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart - 1000);
        ASSERT_TRUE(store.Save());
    }
    auto game = MakeGame(GameOptions(dir.Path(), PlatformKind::Android));
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(PlaceFrames + 2);
    EXPECT_EQ(Standing(), 12u);
    // The start and the return to the foreground that follows it on Android both see the same 1000
    // s. A total of 2000 would mean they were added twice, and more than twelve items that the
    // crop was placed twice.
    EXPECT_EQ(AwayTotal(), 1000);
}

TEST(CarrotField, TheGoldenMushroomIsAboutOneInFifty) {
    auto game = MakeGame(GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(PlaceFrames);
    int golden = 0, total = 0;
    for (int round = 0; round < 100; ++round) {
        // Each return has to draw the crop afresh for the count to mean anything. If the same
        // twelve items stayed, the hundred rounds would count a single draw a hundred times.
        game->Background(0);
        game->Step(PlaceFrames);
        for (Object* o : Field().StandingItems()) {
            ++total;
            if (o->Name() == ItemMushroomController::GoldenInstanceName) ++golden;
        }
    }
    // 100 rounds of 12 items. At a chance of 1 in 50 that gives the 24 golden ones expected below.
    ASSERT_EQ(total, 1200);
    // 24 expected; far outside this band is a broken chance, not bad luck.
    EXPECT_GT(golden, 8);
    // Over 1200 draws the standard deviation is about 4.8, so the lower bound is more than three
    // deviations from 24 and the upper more than four.
    EXPECT_LT(golden, 45);
}

}  // namespace
}  // namespace quill
