// Navigation costs on a 20 x 20 m garden: mesh builds by cell size, unchanged rebakes, path queries.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/app.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_data.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_walkable.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/time/device_clock.h"

namespace quill::platform {
namespace {

constexpr float GardenSize = 20.0f;

// Rocks and bushes on a loose grid, some boxes (a house, a fence, crates): about what a full garden holds.
struct GardenLayout {
    struct Rock {
        glm::vec3 position;
        float radius;
    };
    // `position` is the centre of the base, `size` holds full extents and `yaw` is in radians
    // about the vertical axis.
    struct Crate {
        glm::vec3 position;
        glm::vec3 size;
        float yaw;
    };
    std::vector<Rock> rocks;
    std::vector<Crate> crates;

    // Sines and cosines of the index stand in for random jitter, so every run gets the same
    // garden. The 48 rocks form 8 columns by 6 rows: rock 0 lands at x = -8.5, z = -7.9 with
    // radius 0.15, and rock 9, in column 1 of row 1, has radius 0.25.
    GardenLayout() {
        for (int i = 0; i < 48; ++i) {
            float x = -8.5f + static_cast<float>(i % 8) * 2.4f + std::sin(i * 1.7f) * 0.6f;
            float z = -8.5f + static_cast<float>(i / 8) * 3.1f + std::cos(i * 2.3f) * 0.6f;
            rocks.push_back({{x, 0.0f, z}, 0.15f + 0.1f * static_cast<float>(i % 4)});
        }
        crates.push_back({{5.0f, 0.0f, 5.0f}, {3.0f, 2.5f, 2.5f}, 0.0f});
        crates.push_back({{-6.0f, 0.0f, 0.0f}, {0.1f, 0.8f, 6.0f}, 0.2f});
        for (int i = 0; i < 8; ++i) {
            crates.push_back({{-3.0f + i * 1.1f, 0.0f, -3.0f}, {0.5f, 0.4f, 0.5f}, i * 0.4f});
        }
    }

    NavGeometry Geometry() const {
        NavGeometry geometry;
        geometry.AddGround(*shapes::Plane(GardenSize, GardenSize, 20), glm::mat4(1.0f), 0);
        for (const Rock& r : rocks) {
            std::vector<glm::vec3> points;
            // Sixteen points around the base circle, 22.5 degrees apart, stand for the round
            // outline.
            for (int k = 0; k < 16; ++k) {
                float a = 6.2831853f * k / 16.0f;
                points.push_back(r.position +
                                 glm::vec3(std::cos(a) * r.radius, 0.0f, std::sin(a) * r.radius));
            }
            // The top point is at 1.5 radii, the same height the sphere in BakedGarden reaches
            // when its centre is raised by half a radius.
            points.push_back(r.position + glm::vec3(0.0f, r.radius * 1.5f, 0.0f));
            geometry.obstacles.push_back(NavFootprint::FromPoints(points));
        }
        for (const Crate& c : crates) {
            // The rightmost transform applies first, so a crate turns about its own base centre
            // and is then moved into place.
            glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), c.position), c.yaw, glm::vec3(0, 1, 0));
            std::vector<glm::vec3> points;
            // The three bits of k choose a corner: k = 5 (binary 101) is +x, bottom, +z, and k = 2
            // is -x, top, -z.
            for (int k = 0; k < 8; ++k) {
                glm::vec3 corner((k & 1 ? 0.5f : -0.5f) * c.size.x, k & 2 ? c.size.y : 0.0f,
                                 (k & 4 ? 0.5f : -0.5f) * c.size.z);
                points.push_back(glm::vec3(m * glm::vec4(corner, 1.0f)));
            }
            geometry.obstacles.push_back(NavFootprint::FromPoints(points));
        }
        return geometry;
    }
};

// Argument: cell size in millimetres.
void BM_NavBuild(benchmark::State& state) {
    // Made before the loop, so the timing covers only the mesh build.
    NavGeometry geometry = GardenLayout().Geometry();
    NavBuildSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 1000.0f;
    int polygons = 0;
    for (auto _ : state) {
        auto data = NavMeshData::Build(settings, geometry);
        if (!data) state.SkipWithError("build failed");
        polygons = data ? data->PolygonCount() : 0;
        benchmark::DoNotOptimize(data);
    }
    state.counters["polygons"] = polygons;
}
// Cells grow with the inverse square of their size: a 20 m side has 500 cells at 40 mm but 200 at
// 100 mm, so 250,000 against 40,000 over the ground.
BENCHMARK(BM_NavBuild)->Arg(40)->Arg(60)->Arg(80)->Arg(100)->Unit(benchmark::kMillisecond);

// The garden as scene objects, baked once: what the game pays for each Bake() before a walk.
struct BakedGarden {
    // Declared before `app`, which keeps to member order: the world is built first and destroyed
    // last. The fixed clock and seed keep runs repeatable.
    World world{[] {
        WorldOptions o;
        o.clock = std::make_unique<FakeClock>(1'800'000'000);
        o.randomSeed = 3;
        return o;
    }()};
    App app{world};
    NavSurface* surface = nullptr;

    BakedGarden() {
        GardenLayout layout;
        Object* ground = world.Scenes().CreateObject("Ground");
        ground->AddComponent<MeshRenderer>(shapes::Plane(GardenSize, GardenSize, 20), nullptr);
        ground->AddComponent<NavWalkable>();
        surface = ground->AddComponent<NavSurface>();
        for (const auto& r : layout.rocks) {
            Object* rock = world.Scenes().CreateObject("Rock");
            rock->GetTransform().SetPosition(r.position + glm::vec3(0.0f, r.radius * 0.5f, 0.0f));
            rock->AddComponent<MeshRenderer>(shapes::Sphere(r.radius, 8, 12), nullptr);
            rock->AddComponent<NavObstacle>();
        }
        for (const auto& c : layout.crates) {
            Object* crate = world.Scenes().CreateObject("Crate");
            // The layout gives the base centre, while the object sits at mid-height: the 2.5 m
            // high house goes to y = 1.25. Yaw is converted because the transform takes degrees,
            // 0.2 radians being about 11.5.
            crate->GetTransform().SetPosition(c.position + glm::vec3(0.0f, c.size.y * 0.5f, 0.0f));
            crate->GetTransform().SetEulerAngles({0.0f, glm::degrees(c.yaw), 0.0f});
            auto* obstacle = crate->AddComponent<NavObstacle>();
            obstacle->shape = NavObstacle::Shape::Box;
            obstacle->size = c.size;
        }
        // Baking comes after every object is in place; this is the single build that
        // BM_NavBakeUnchanged expects to find.
        surface->Bake();
    }
};

void BM_NavBakeUnchanged(benchmark::State& state) {
    BakedGarden garden;
    for (auto _ : state) benchmark::DoNotOptimize(garden.surface->Bake());
    // The constructor's bake accounts for the 1. A higher count means the loop timed real
    // rebuilds, so the figure is rejected.
    if (garden.surface->BuildCount() != 1) state.SkipWithError("the unchanged garden was rebuilt");
}
BENCHMARK(BM_NavBakeUnchanged)->Unit(benchmark::kMicrosecond);

void BM_NavCalculatePath(benchmark::State& state) {
    BakedGarden garden;
    std::vector<std::pair<glm::vec3, glm::vec3>> trips;
    // Start and goal lie on a circle of radius 8 and advance at different rates, which varies trip
    // length and direction. Trip 0 runs from (8, 0, 0) to about (-3.3, 0, 7.3).
    for (int i = 0; i < 64; ++i) {
        float a = i * 0.7f, b = i * 1.3f + 2.0f;
        trips.push_back(
            {{std::cos(a) * 8.0f, 0.0f, std::sin(a) * 8.0f}, {std::cos(b) * 8.0f, 0.0f, std::sin(b) * 8.0f}});
    }
    // One path object serves every query, and the trips repeat after 64 iterations.
    NavPath path;
    size_t i = 0;
    for (auto _ : state) {
        const auto& trip = trips[i++ % trips.size()];
        benchmark::DoNotOptimize(NavMesh::CalculatePath(trip.first, trip.second, path));
    }
}
BENCHMARK(BM_NavCalculatePath)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quill::platform
