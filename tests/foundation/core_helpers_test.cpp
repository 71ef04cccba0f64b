// Observable values, chances, random picks, scene switching and the surviving object.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "foundation/list_extension.h"
#include "foundation/non_destroyed_objects.h"
#include "foundation/rate_utils.h"
#include "foundation/resolution_setting.h"
#include "foundation/scene_changer.h"
#include "foundation/subscribe_value.h"
#include "platform/log/log.h"

namespace quill {
namespace {

using quill::testing::Engine;

// Exercises small gameplay helpers: a value that tells its subscribers about writes, percentage
// chances, random picks, scene switching and an object that outlives its scene. The subscriber
// tests need nothing else, while the others create an Engine first, which holds the world, scenes
// and display they inspect. Scene tests register a builder per scene name, request a scene and
// then step frames before checking what is active.
TEST(SubscribeValue, EveryWriteNotifiesEverySubscriberInOrderEvenWhenUnchanged) {
    SubscribeValue<int> value(50);
    std::vector<std::string> calls;
    value.AddUnownedSubscriber([&](int v) { calls.push_back("save " + std::to_string(v)); });
    value.AddUnownedSubscriber([&](int v) { calls.push_back("show " + std::to_string(v)); });
    value.SetValue(50);
    EXPECT_EQ(calls, (std::vector<std::string>{"save 50", "show 50"}));
    EXPECT_EQ(value.Value(), 50);
}

TEST(SubscribeValue, ConstructionNotifiesNobodyAndASubscriberAddedDuringAWriteWaitsForTheNext) {
    SubscribeValue<int> value;
    EXPECT_EQ(value.Value(), 0);
    int late = 0;
    // The outer callback adds one more subscriber on each write. The first write adds one, which
    // must stay silent; the second runs that one and adds another, so late is 1. It would be 2 if
    // new subscribers joined the pass already under way.
    value.AddUnownedSubscriber([&](int) { value.AddUnownedSubscriber([&](int) { ++late; }); });
    value.SetValue(1);
    EXPECT_EQ(late, 0);
    value.SetValue(2);
    EXPECT_EQ(late, 1);
}

TEST(RateUtils, RatesArePercentages) {
    Engine e;
    int hits33 = 0;
    for (int i = 0; i < 1000; ++i) {
        // Rates at or beyond either end are certainties, so -5 behaves as 0 and 250 as 100.
        EXPECT_FALSE(RateUtils::ReturnTrueWithSpecifiedRate(0));
        EXPECT_FALSE(RateUtils::ReturnTrueWithSpecifiedRate(-5));
        EXPECT_TRUE(RateUtils::ReturnTrueWithSpecifiedRate(100));
        EXPECT_TRUE(RateUtils::ReturnTrueWithSpecifiedRate(250));
    }
    for (int i = 0; i < 10000; ++i) hits33 += RateUtils::ReturnTrueWithSpecifiedRate(33);
    // For 10000 draws at 33% the standard deviation is about 0.0047, so a margin of 0.02 leaves
    // chance failures very rare.
    EXPECT_NEAR(hits33 / 10000.0, 0.33, 0.02);
}

TEST(ListExtension, PicksEveryElementAndLogsAnEmptyList) {
    Engine e;
    std::vector<int> list{1, 2, 3};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(ListExtension::GetAtRandom(list));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    platform::log::ClearRecentLines();
    // With nothing to pick, the result is int's default value, 0, and the log line is the sole
    // sign of the mistake.
    EXPECT_EQ(ListExtension::GetAtRandom(std::vector<int>{}), 0);
    EXPECT_EQ(platform::log::RecentLines().back().text, "List is empty");
}

TEST(SceneChanger, LoadsTheSceneNamedAfterTheValue) {
    Engine e;
    std::string built;
    for (const char* name : {"Garden", "Puzzle", "ThreeMatch"}) {
        // name is captured by copy because the loop variable changes, while built is shared by
        // reference to show which builder ran last.
        e.Scenes().RegisterScene(name, [&built, name](platform::Scene&) { built = name; });
    }
    SceneChanger::ChangeScene(SceneType::Puzzle);
    e.Step(1);
    EXPECT_EQ(built, "Puzzle");
    EXPECT_EQ(e.Scenes().ActiveScene()->Name(), "Puzzle");
    SceneChanger::ChangeScene(SceneType::ThreeMatch);
    e.Step(1);
    EXPECT_EQ(e.Scenes().ActiveScene()->Name(), "ThreeMatch");
}

TEST(NonDestroyedObjects, TheFirstCopySurvivesAndAReloadedCopyRemovesItselfBeforeItRuns) {
    Engine e;
    e.Scenes().RegisterScene("Garden", [&](platform::Scene&) {
        platform::Object* keep = e.Create("NonDestroyedObjects");
        keep->AddComponent<NonDestroyedObjects>();
        // Finding this child after the switch to Puzzle shows that the whole hierarchy survives,
        // not just the marked object.
        e.Create("child", keep);
    });
    e.Scenes().RegisterScene("Puzzle", [](platform::Scene&) {});
    ASSERT_TRUE(e.Scenes().LoadSceneNow("Garden"));
    e.Step(1);  // first run marks the object
    NonDestroyedObjects* first = NonDestroyedObjects::Inst();
    SceneChanger::ChangeScene(SceneType::Puzzle);
    e.Step(1);
    EXPECT_EQ(NonDestroyedObjects::Inst(), first);
    EXPECT_NE(e.Scenes().FindObject("child"), nullptr);

    // Returning to Garden runs its builder again and so makes a second copy. The unchanged
    // instance and the counts of one show that the newcomer is the one removed.
    SceneChanger::ChangeScene(SceneType::Garden);
    e.Step(2);
    EXPECT_EQ(NonDestroyedObjects::Inst(), first);
    EXPECT_EQ(e.Scenes().SurvivingScene().Roots().size(), 1u);
    EXPECT_EQ(e.Scenes().FindComponents<NonDestroyedObjects>().size(), 1u);
}

TEST(ResolutionSetting, AsksFor30FramesNoVsyncAndAn80PercentRender) {
    Engine e;
    e.Create("s")->AddComponent<ResolutionSetting>();
    EXPECT_FALSE(e.world.Display().vSync);
    EXPECT_EQ(e.world.Display().targetFrameRate, 30);
    EXPECT_FLOAT_EQ(e.world.Display().resolutionScale, 0.8f);
}

}  // namespace
}  // namespace quill
