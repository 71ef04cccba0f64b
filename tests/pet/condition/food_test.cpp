// The carrot: big when it first runs, middle and small after the bites, big asked again changes nothing.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "pet/condition/food.h"
#include "platform/scene/object.h"

namespace quill {
namespace {

// Runs the carrot in a bare engine with templates that do nothing but name their root, so the
// model on show can be told by its name.
platform::Template Named(const char* name) {
    return {name, [name](platform::Object& root) { root.SetName(name); }};
}

TEST(Food, ShowsTheBigCarrotFirstAndShrinksBiteByBite) {
    testing::Engine engine;
    platform::Object* food = engine.Create("Food");
    auto* f = food->AddComponent<Food>();
    f->carrotBigTemplate = Named("Big");
    f->carrotMiddleTemplate = Named("Middle");
    f->carrotSmallTemplate = Named("Small");
    // The templates are set before this step because the carrot builds its big model in its first
    // run.
    engine.Step();
    ASSERT_NE(f->currentVolume, nullptr);
    EXPECT_EQ(f->currentVolume->Name(), "Big");
    EXPECT_EQ(f->currentVolume->Parent(), food);
    f->SelectCarrotVolume(Food::Volume::big);
    EXPECT_EQ(f->currentVolume->Name(), "Big");
    f->SelectCarrotVolume(Food::Volume::middle);
    // The frame lets the replaced model go before the children are counted; a leftover would make
    // the count 2.
    engine.Step();
    EXPECT_EQ(f->currentVolume->Name(), "Middle");
    EXPECT_EQ(food->ChildCount(), 1u) << "the big model is gone";
    f->SelectCarrotVolume(Food::Volume::small);
    engine.Step();
    EXPECT_EQ(f->currentVolume->Name(), "Small");
    EXPECT_EQ(food->ChildCount(), 1u);
}

}  // namespace
}  // namespace quill
