// The garden layout file: the shipped one reads cleanly and builds a garden; bad files name their fault.
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "scenes/garden_layout.h"
#include "test_support.h"

namespace quill {
namespace {

TEST(GardenLayout, TheShippedLayoutReadsWithObstaclesAndStartPositions) {
    GardenLayoutResult r = LoadGardenLayout(DefaultGardenLayoutPath());
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_FALSE(r.layout.startPositions.empty());
    int rocks = 0, trees = 0, hutches = 0;
    for (const GardenProp& p : r.layout.objects) {
        rocks += p.kind == "rock";
        trees += p.kind == "tree";
        hutches += p.kind == "hutch";
    }
    EXPECT_GE(rocks, 2);
    EXPECT_EQ(trees, 1);
    EXPECT_EQ(hutches, 1);
}

TEST(GardenLayout, FaultsNameTheFieldAndFallBackToDefaults) {
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {"{", "not valid JSON"},
        {"[]", "layout"},
        {R"({"ground": {"radius": 0.1}})", "ground.radius"},
        {R"({"sky": {"zenith": "blue"}})", "sky.zenith"},
        {R"({"camera": {"position": [0, 1]}})", "camera.position"},
        {R"({"startPositions": []})", "startPositions"},
        {R"({"objects": [{"kind": "castle"}]})", "castle"},
        {R"({"objects": [{"kind": "rock", "size": [0, 1, 1]}]})", "objects[0].size"},
        {R"({"objects": [{"name": "x"}]})", "objects[0].kind"},
    };
    for (const Case& c : cases) {
        GardenLayoutResult r = ParseGardenLayout(c.json);
        ASSERT_TRUE(r.error) << c.json;
        EXPECT_NE(r.error->find(c.mentions), std::string::npos) << *r.error;
        EXPECT_TRUE(r.layout.objects.empty());
        EXPECT_EQ(r.layout.startPositions.size(), 1u);
    }
}

TEST(GardenLayout, AMissingFileIsReportedWithItsPath) {
    GardenLayoutResult r = LoadGardenLayout("/nonexistent/garden.json");
    ASSERT_TRUE(r.error);
    EXPECT_NE(r.error->find("/nonexistent/garden.json"), std::string::npos);
}

TEST(GardenScene, HasACameraAndObstaclesThatRaysHit) {
    auto game = testing::MakeGame(testing::GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(1);
    platform::Camera* camera = platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetObject().Name(), "MainCamera");
    auto& scenes = game->GetWorld().Scenes();
    for (const char* name : {"Rock_1", "Tree", "Hutch"}) {
        platform::Object* o = scenes.FindObject(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_NE(o->GetComponent<platform::Collider>(), nullptr) << name;
    }
    game->Quit();
}

}  // namespace
}  // namespace quill
