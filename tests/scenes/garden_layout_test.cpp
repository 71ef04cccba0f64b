// The garden layout file: the shipped one reads cleanly and builds a garden; bad files name their fault.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iostream>

#include <glm/trigonometric.hpp>

#include "assembly/garden_layout.h"
#include "platform/nav/nav_path.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "progression/build_navmesh.h"
#include "scenes/game_scenes.h"
#include "test_support.h"

namespace quill {
namespace {

// A headless game that keeps its meshes' CPU vertices after they would be drawn, for tests that read them.
platform::DriverOptions KeepingVertices() {
    platform::DriverOptions options = testing::GameOptions();
    options.releaseVerticesWithoutRenderer = false;
    return options;
}

TEST(GardenLayout, TheShippedLayoutReadsWithObstaclesAndStartPositions) {
    GardenLayoutResult r = LoadGardenLayout(DefaultGardenLayoutPath());
    // The error is an optional text; when it is set, the message is printed with the failure.
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_FALSE(r.layout.startPositions.empty());
    int rocks = 0, trees = 0, hutches = 0;
    // Each comparison adds 1 when the kind matches. Rocks may grow in number, while the tree and
    // the hutch must stay single.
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
    // Pairs a faulty layout with a piece of text that the error must contain. Entries in lists are
    // named with their index, such as objects[0].size. Several numbers are valid JSON but
    // unusable: 1e300 and 1e39 do not fit a float, 1e20 does not fit a 64-bit integer, and a seed
    // of 2.5 is not whole. Others, such as 1e30 for a lookAt, fit a float and are refused by
    // range.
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
        // One fault drops the whole file, not just the bad field: no objects remain, and the
        // single default start position is there, so the rabbit still has a place to start.
        EXPECT_TRUE(r.layout.objects.empty());
        EXPECT_EQ(r.layout.startPositions.size(), 1u);
    }
}

TEST(GardenLayout, AFileThatCannotBeReadIsReportedWithItsPath) {
    testing::TempDir dir;
    // Three ways to fail: a path that does not exist, a directory, and a device that opens and
    // then delivers bytes without end. The last means the reader must refuse or limit its input,
    // because reading to the end would never return.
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
        // Rays hit colliders and not drawn meshes, so a prop without one would be visible but
        // could not be tapped.
        EXPECT_NE(o->GetComponent<platform::Collider>(), nullptr) << name;
    }
    game->Quit();
}

// A headless garden frees its meshes' vertices once each part of the scene is built; navigation still
// bakes the same ground and obstacles from what it marked, and nothing else keeps a CPU copy.
TEST(GardenScene, WithoutARendererOnlyNavigationKeepsTheShapesOfMeshes) {
    // Filled by the first pass and compared in the second, so the pass that keeps the vertices has
    // to come first in the loop.
    platform::NavGeometry kept;
    for (const bool release : {false, true}) {
        SCOPED_TRACE(release ? "released" : "kept");
        platform::DriverOptions options = testing::GameOptions();
        options.releaseVerticesWithoutRenderer = release;
        auto game = testing::MakeGame(options);
        ASSERT_TRUE(game->Start("Garden"));
        // Freed as soon as the scenery is built, before the rabbit's model is read.
        platform::Object* grass = game->GetWorld().Scenes().FindObject("Grass");
        ASSERT_NE(grass, nullptr);
        // Read before the first step: the release has to be done by the time Start returns.
        EXPECT_EQ(grass->GetComponent<platform::MeshRenderer>()->mesh->Released(), release);
        game->Step(3);
        auto* surface = game->GetWorld().Scenes().FindComponent<platform::NavSurface>();
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(surface->HasMesh());
        // Gathered again after the build. In the second pass the vertices are gone, so the result
        // can equal the first pass only if navigation kept its own shapes.
        const platform::NavGeometry geometry = surface->CollectGeometry();
        if (!release) {
            kept = geometry;
            game->Quit();
            continue;
        }
        EXPECT_EQ(geometry, kept);
        size_t outlines = 0;
        for (auto* r : game->GetWorld().Scenes().FindComponents<platform::MeshRenderer>()) {
            // Meshes marked to keep their vertices are left out. The others must have been
            // released, and an outline, where there is one, is what remains for navigation.
            if (!r->mesh || r->mesh->keepVertices) continue;
            EXPECT_TRUE(r->mesh->Released()) << r->GetObject().Name();
            outlines += r->mesh->HasOutline();
        }
        EXPECT_EQ(outlines, 1u) << "the ground alone";
        game->Quit();
    }
}

// Everything that stands in the garden touches the ground: the standing props share one soft shadow mesh
// that lies on the lawn, darkest under each prop and fading out at its rim, and the rabbit has a shadow of
// its own that follows it. A layout without shadows gets none.
TEST(GardenScene, StandingPropsAndTheRabbitCastShadowsOnTheGround) {
    // An older layout kept beside the assets. Running both lets the loop meet a garden with
    // shadows and one without, whichever branch each file takes.
    const std::filesystem::path before =
        std::filesystem::path(QUILL_ASSET_DIR).parent_path() / "bench" / "garden_before_art_pass.json";
    for (const std::filesystem::path& layoutPath : {DefaultGardenLayoutPath(), before}) {
        SCOPED_TRACE(layoutPath.string());
        const GardenLayout layout = LoadGardenLayout(layoutPath).layout;
        // The vertices are read below, so this game must not release them, as a headless one
        // otherwise may.
        auto game = std::make_unique<platform::FrameDriver>(
            KeepingVertices(),
            [layoutPath](platform::SceneManager& s) { RegisterGameScenes(s, layoutPath); });
        ASSERT_TRUE(game->Start("Garden"));
        game->Step(1);
        auto& scenes = game->GetWorld().Scenes();
        platform::Object* shadows = scenes.FindObject("GroundShadows");
        // Counted over the whole scene: one soft shadow means that it is the rabbit's alone, and
        // that the props use the shared mesh instead.
        const size_t rabbitShadows = scenes.FindComponents<platform::BlobShadow>().size();
        // An opacity of zero or less turns shadows off. Then there must be no shadow object at
        // all, not an invisible one.
        if (layout.shadowOpacity <= 0.0f) {
            EXPECT_EQ(shadows, nullptr);
            EXPECT_EQ(rabbitShadows, 0u);
            game->Quit();
            continue;
        }
        EXPECT_EQ(rabbitShadows, 1u);
        ASSERT_NE(shadows, nullptr);
        auto* renderer = shadows->GetComponent<platform::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->mesh && renderer->material);
        // The shadow's strength lies in the vertices' alpha, which has an effect only if the
        // material blends.
        EXPECT_TRUE(renderer->material->transparent);
        const auto& vertices = renderer->mesh->vertices;
        platform::Object* groundObject = scenes.FindObject("Ground");
        ASSERT_NE(groundObject, nullptr);
        const platform::Mesh& ground = *groundObject->GetComponent<platform::MeshRenderer>()->mesh;
        for (const GardenProp& p : layout.objects) {
            // Other kinds in the layout are skipped, as they are not expected to have a shadow.
            const bool stands = p.kind == "rock" || p.kind == "tree" || p.kind == "hutch" ||
                                p.kind == "gate" || p.kind == "flowerbed";
            if (!stands) continue;
            SCOPED_TRACE(p.name);
            // The darkest point lies right under the prop, a hair above the lawn; the rim is clear.
            float darkest = 0.0f, rimAlpha = 1.0f, height = 1.0f;
            // Distances are measured on the ground plane, leaving height out. The starting values
            // make a missing shadow fail: with no vertex at the prop's centre darkest stays 0, and
            // with none around it rimAlpha stays 1.
            for (const platform::Vertex& v : vertices) {
                const float d = glm::distance(glm::vec2(v.position.x, v.position.z),
                                              glm::vec2(p.position.x, p.position.z));
                // A vertex within 1 mm of the prop's position counts as the shadow's centre.
                // Shadows of neighbours can overlap, so the darkest match is kept along with its
                // height.
                if (d < 1e-3f && v.color.a > darkest) {
                    darkest = v.color.a;
                    height = v.position.y;
                }
                // The search reaches as far as the prop's longer side, which is twice its
                // half-width, so it takes in the faded rim and not just the dark middle.
                if (d < std::max(p.size.x, p.size.z)) rimAlpha = std::min(rimAlpha, v.color.a);
            }
            EXPECT_GT(darkest, 0.5f * layout.shadowOpacity);
            EXPECT_LE(darkest, layout.shadowOpacity);
            // The lawn's own height there: its nearest vertex.
            float lawn = 0.0f, nearest = 1e9f;
            for (const platform::Vertex& g : ground.vertices) {
                const float d = glm::distance(glm::vec2(g.position.x, g.position.z),
                                              glm::vec2(p.position.x, p.position.z));
                if (d < nearest) nearest = d, lawn = g.position.y;
            }
            // The shadow has to lie above the lawn to be seen, but by less than 2 cm, or it would
            // seem to float.
            EXPECT_GT(height, lawn);
            EXPECT_LT(height, lawn + 0.02f);
            EXPECT_LT(rimAlpha, 0.05f);
        }
        game->Quit();
    }
}

// Props standing where the ground rises stand on it: never in the air on the downhill side, sunk only a
// little into the rise.
TEST(GardenScene, PropsOnAHillStandOnTheGround) {
    // The process id is part of the name, so test runs going on at the same time do not overwrite
    // each other's file.
    const std::filesystem::path layoutPath =
        std::filesystem::temp_directory_path() / ("quill-hill-" + std::to_string(::getpid()) + ".json");
    {
        // The stream is closed at the end of this block, which writes its buffer out before the
        // layout is read back.
        std::ofstream f(layoutPath);
        // The ground is flat out to 5.2 m. The tree stands 8 m from the middle and the rock 7 m,
        // both on the rise, while the hutch at (1, 1) is about 1.4 m out on the flat. The heights
        // in the file are all 0, so the scene has to lift the props itself.
        f << R"({"ground": {"radius": 11.0, "flatRadius": 5.2},
                 "objects": [{"kind": "tree", "name": "Tree", "position": [0, 0, 8], "size": [1.9, 1.8, 1.9]},
                             {"kind": "rock", "name": "Rock", "position": [-7, 0, 0], "size": [0.4, 0.2, 0.3]},
                             {"kind": "hutch", "name": "Hutch", "position": [1.0, 0, 1.0],
                              "size": [0.9, 0.7, 0.6]}]})";
    }
    // A faulty file falls back to the default layout, and the checks below would then run on a
    // different garden.
    ASSERT_FALSE(LoadGardenLayout(layoutPath).error);
    auto game = std::make_unique<platform::FrameDriver>(
        KeepingVertices(), [layoutPath](platform::SceneManager& s) { RegisterGameScenes(s, layoutPath); });
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(1);
    auto& scenes = game->GetWorld().Scenes();
    const platform::Mesh& ground = *scenes.FindObject("Ground")->GetComponent<platform::MeshRenderer>()->mesh;
    for (const auto& [name, onHill] :
         {std::pair("Tree", true), std::pair("Rock", true), std::pair("Hutch", false)}) {
        SCOPED_TRACE(name);
        platform::Object* o = scenes.FindObject(name);
        ASSERT_NE(o, nullptr);
        const glm::vec3 at = o->GetTransform().Position();
        float lawn = 0.0f, nearest = 1e9f;
        // Finds the lawn's height as that of the nearest ground vertex, by distance on the ground
        // plane. It is an estimate between vertices, which the limits below allow for.
        for (const platform::Vertex& g : ground.vertices) {
            const float d = glm::distance(glm::vec2(g.position.x, g.position.z), glm::vec2(at.x, at.z));
            if (d < nearest) nearest = d, lawn = g.position.y;
        }
        if (onHill) {
            // Shows that there really is a slope here; on flat ground the two height checks would
            // pass without testing it.
            EXPECT_GT(lawn, 0.1f);
        }
        // At most 5 mm above the lawn and at most 10 cm below it. The limits are uneven because a
        // gap under the prop shows, while a little sinking into the slope does not.
        EXPECT_LE(at.y, lawn + 0.005f);
        EXPECT_GE(at.y, lawn - 0.1f);
    }
    game->Quit();
    std::filesystem::remove(layoutPath);
}

// How often a walk's destination (1.5 to 4 m from a start place, any direction) can be reached, in a garden
// built from `layout`: the share of a fixed grid of destinations with a complete path.
double ReachableWalkShare(const std::filesystem::path& layout) {
    auto game = std::make_unique<platform::FrameDriver>(
        testing::GameOptions(), [layout](platform::SceneManager& s) { RegisterGameScenes(s, layout); });
    EXPECT_TRUE(game->Start("Garden"));
    game->Step(1);
    // The walkable area is baked here explicitly, so the paths below are asked of a surface that
    // includes the garden's obstacles.
    BuildNavmesh::Inst()->Bake();
    const GardenLayout shape = LoadGardenLayout(layout).layout;
    int reached = 0, asked = 0;
    platform::NavPath path;
    for (const glm::vec3& start : shape.startPositions) {
        // 24 directions and 11 distances give 264 destinations for each start position. Steps of
        // 0.25 are exact in a float, so the loop does reach 4.0.
        for (int degrees = -180; degrees < 180; degrees += 15) {
            for (float distance = 1.5f; distance <= 4.0f; distance += 0.25f) {
                const float a = glm::radians(static_cast<float>(degrees));
                // The angle is measured from +z towards +x: 0 degrees leads along z, 90 degrees
                // along x. The height stays that of the start position.
                const glm::vec3 to = start + distance * glm::vec3(std::sin(a), 0.0f, std::cos(a));
                ++asked;
                // A path that leads just part of the way has another status and counts as not
                // reached. The && reads the status only after the call has succeeded.
                reached += platform::NavMesh::CalculatePath(start, to, path) &&
                           path.status == platform::NavPathStatus::PathComplete;
            }
        }
    }
    game->Quit();
    // The cast comes before the division, which would otherwise cut the share to 0 or 1. There is
    // at least one start position, even after a faulty file, so asked is not zero.
    return static_cast<double>(reached) / asked;
}

// Both gardens are measured with the same grid of directions and distances, each from its own
// start positions. The grid is fixed, with no random choice, so the shares can be compared from
// run to run.
TEST(GardenLayout, MostWalksLandOnTheLawnAndMoreThanInTheOldGarden) {
    const double today = ReachableWalkShare(DefaultGardenLayoutPath());
    const double before = ReachableWalkShare(std::filesystem::path(QUILL_ASSET_DIR).parent_path() / "bench" /
                                             "garden_before_art_pass.json");
    std::cout << "reachable walk destinations: " << today << " (the old garden: " << before << ")\n";
    EXPECT_GT(today, before);
    // Being better than the old garden is not enough by itself: more than seven in ten
    // destinations must be reachable, so a change to the layout that blocks the lawn fails here.
    EXPECT_GT(today, 0.7);
}

}  // namespace
}  // namespace quill
