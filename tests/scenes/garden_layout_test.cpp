// The garden layout file: the shipped one reads cleanly and builds a garden; bad files name their fault.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include <glm/trigonometric.hpp>

#include "platform/nav/nav_path.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "progression/build_navmesh.h"
#include "scenes/game_scenes.h"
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
        // Numbers past what the garden can be built from.
        {R"({"ground": {"radius": 1e300}})", "ground.radius"},
        {R"({"ground": {"radius": 10000}})", "ground.radius"},
        {R"({"ground": {"grassTufts": 1e8}})", "ground.grassTufts"},
        {R"({"ground": {"flowerPatches": -1}})", "ground.flowerPatches"},
        {R"({"ground": {"seed": 1e20}})", "ground.seed"},
        {R"({"ground": {"seed": 2.5}})", "ground.seed"},
        {R"({"sky": {"radius": 0}})", "sky.radius"},
        {R"({"lighting": {"direction": [0, 0, 0]}})", "lighting.direction"},
        {R"({"lighting": {"intensity": 1e39}})", "lighting.intensity"},
        {R"({"lighting": {"fogEnd": -5}})", "lighting.fogEnd"},
        {R"({"camera": {"fieldOfView": 180}})", "camera.fieldOfView"},
        {R"({"camera": {"lookAt": [0, 1e30, 0]}})", "camera.lookAt"},
        {R"({"startPositions": [[0, 0, 1e9]]})", "startPositions[0]"},
        {R"({"objects": [{"kind": "rock", "position": [1e5, 0, 0]}]})", "objects[0].position"},
        {R"({"objects": [{"kind": "rock", "rotationY": 1e300}]})", "objects[0].rotationY"},
        {R"({"objects": [{"kind": "tree", "size": [1, 1e6, 1]}]})", "objects[0].size"},
    };
    for (const Case& c : cases) {
        GardenLayoutResult r = ParseGardenLayout(c.json);
        ASSERT_TRUE(r.error) << c.json;
        EXPECT_NE(r.error->find(c.mentions), std::string::npos) << *r.error;
        EXPECT_TRUE(r.layout.objects.empty());
        EXPECT_EQ(r.layout.startPositions.size(), 1u);
    }
}

TEST(GardenLayout, AFileThatCannotBeReadIsReportedWithItsPath) {
    testing::TempDir dir;
    for (const std::filesystem::path& path : {std::filesystem::path("/nonexistent/garden.json"), dir.Path(),
                                              std::filesystem::path("/dev/zero")}) {
        GardenLayoutResult r = LoadGardenLayout(path);
        ASSERT_TRUE(r.error) << path;
        EXPECT_NE(r.error->find(path.string()), std::string::npos);
        EXPECT_EQ(r.layout.startPositions.size(), 1u);
    }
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

// How often a walk's destination (1.5 to 4 m from a start place, any direction) can be reached, in a garden
// built from `layout`: the share of a fixed grid of destinations with a complete path.
double ReachableWalkShare(const std::filesystem::path& layout) {
    auto game = std::make_unique<platform::FrameDriver>(
        testing::GameOptions(), [layout](platform::SceneManager& s) { RegisterGameScenes(s, layout); });
    EXPECT_TRUE(game->Start("Garden"));
    game->Step(1);
    BuildNavmesh::Inst()->Bake();
    const GardenLayout shape = LoadGardenLayout(layout).layout;
    int reached = 0, asked = 0;
    platform::NavPath path;
    for (const glm::vec3& start : shape.startPositions) {
        for (int degrees = -180; degrees < 180; degrees += 15) {
            for (float distance = 1.5f; distance <= 4.0f; distance += 0.25f) {
                const float a = glm::radians(static_cast<float>(degrees));
                const glm::vec3 to = start + distance * glm::vec3(std::sin(a), 0.0f, std::cos(a));
                ++asked;
                reached += platform::NavMesh::CalculatePath(start, to, path) &&
                           path.status == platform::NavPathStatus::PathComplete;
            }
        }
    }
    game->Quit();
    return static_cast<double>(reached) / asked;
}

TEST(GardenLayout, MostWalksLandOnTheLawnAndMoreThanInTheOldGarden) {
    const double today = ReachableWalkShare(DefaultGardenLayoutPath());
    const double before = ReachableWalkShare(std::filesystem::path(QUILL_ASSET_DIR).parent_path() / "bench" /
                                             "garden_before_art_pass.json");
    std::cout << "reachable walk destinations: " << today << " (the old garden: " << before << ")\n";
    EXPECT_GT(today, before);
    EXPECT_GT(today, 0.7);
}

}  // namespace
}  // namespace quill
