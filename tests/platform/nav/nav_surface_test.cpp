// Baking the navigation surface from marked objects, path queries and nearest points.
#include "platform/nav/nav_surface.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "nav_test_scene.h"
#include "platform/log/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/collider.h"

namespace quill::platform {
namespace {

using quill::testing::NavGarden;
using quill::testing::PathEntersBox;

// Bakes small gardens and asks the resulting mesh for paths and nearest points. A scene is put
// together from ground and marked objects, Bake turns it into a mesh, and the static NavMesh calls
// then answer from the enabled surface; a change to the scene shows only after another bake. Most
// expected positions allow for the mesh ending short of edges and obstacles by the agent's radius
// plus a little voxel rounding. Later tests cover which mesh shapes stay readable after drawing,
// how a bake fails, area masks and the timing of the first bake.
constexpr float Radius = NavBuildSettings{}.agentRadius;

TEST(NavSurface, PathAroundABoxIsCompleteAndKeepsClearOfIt) {
    NavGarden garden;
    garden.AddBox("Rock", {0, 0, 0}, {1.0f, 0.5f, 1.0f});
    ASSERT_TRUE(garden.surface->Bake());

    NavPath path;
    // The straight line between these points runs through the middle of the box.
    ASSERT_TRUE(NavMesh::CalculatePath({-2, 0, 0.1f}, {2, 0, -0.1f}, path));
    EXPECT_EQ(path.status, NavPathStatus::PathComplete);
    // Start, end and at least one corner between them; two would mean a straight path through the
    // box.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -2.0f, 1e-3f);
    EXPECT_NEAR(path.corners.back().x, 2.0f, 1e-3f);
    EXPECT_NEAR(path.corners.back().z, -0.1f, 1e-3f);
    // The corners keep about the agent's radius from the box (the outline is simplified a little).
    EXPECT_FALSE(PathEntersBox(path, {0, 0, 0}, {0.5f, 0.5f}, Radius * 0.5f));
    EXPECT_GT(path.Length(), 4.0f);
    // The direct distance is just over 4 m. A limit of 5 m rules out a path that goes round by the
    // garden's rim.
    EXPECT_LT(path.Length(), 5.0f);
}

TEST(NavSurface, DestinationsOffTheMeshGivePartialOrInvalidPaths) {
    NavGarden garden;  // ground from -4 to 4
    garden.AddBox("Rock", {2, 0, 0}, {1.0f, 0.5f, 1.0f});
    // A closed pen: walkable inside, but no way in.
    garden.AddBox("PenN", {-2.5f, 0, -1.7f}, {2.0f, 0.5f, 0.4f});
    // The four walls overlap at their corners, so the pen has no gap. The free space inside runs
    // from -3.1 to -1.9 on both axes, wide enough to keep mesh after the agent's radius is taken
    // off each side.
    garden.AddBox("PenS", {-2.5f, 0, -3.3f}, {2.0f, 0.5f, 0.4f});
    garden.AddBox("PenW", {-3.3f, 0, -2.5f}, {0.4f, 0.5f, 2.0f});
    garden.AddBox("PenE", {-1.7f, 0, -2.5f}, {0.4f, 0.5f, 2.0f});
    ASSERT_TRUE(garden.surface->Bake());
    // Without mesh in there, the pen case would merely repeat the one for a point inside an
    // obstacle.
    ASSERT_TRUE(garden.surface->SamplePosition({-2.5f, 0, -2.5f}, 0.05f)) << "the pen's inside is mesh";

    struct Case {
        const char* name;
        glm::vec3 to;
        NavPathStatus status;
    };
    // The mesh ends near 3.82, so 3.9 is within the agent's radius of it and counts as reached,
    // while 4.6 is about 0.8 m away and yields a partial path. At 40 there is no mesh near enough
    // to aim for.
    const Case cases[] = {
        {"on the mesh", {3, 0, 3}, NavPathStatus::PathComplete},
        {"near the edge, within the agent's radius", {3.9f, 0, 3}, NavPathStatus::PathComplete},
        {"inside an obstacle", {2, 0, 0}, NavPathStatus::PathPartial},
        {"just beyond the edge", {4.6f, 0, 0}, NavPathStatus::PathPartial},
        {"inside a pen with no way in", {-2.5f, 0, -2.5f}, NavPathStatus::PathPartial},
        {"far away", {40, 0, 0}, NavPathStatus::PathInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavPath path;
        bool found = NavMesh::CalculatePath({0, 0, 2}, c.to, path);
        EXPECT_EQ(path.status, c.status);
        // A partial path also returns true. Callers that must arrive have to look at the status as
        // well as the result.
        EXPECT_EQ(found, c.status != NavPathStatus::PathInvalid);
        EXPECT_EQ(path.corners.empty(), c.status == NavPathStatus::PathInvalid);
        // Partial means more than the agent's radius short; anything closer is reported as
        // complete, as the case near the edge shows.
        if (c.status == NavPathStatus::PathPartial) {
            // It stops on reachable ground short of the destination.
            EXPECT_GT(glm::distance(path.corners.back(), c.to), Radius);
            EXPECT_FALSE(PathEntersBox(path, {2, 0, 0}, {0.5f, 0.5f}, 0.0f));
        }
    }
}

TEST(NavSurface, RebakeFollowsObjectsAddedMovedAndHidden) {
    NavGarden garden;
    ASSERT_TRUE(garden.surface->Bake());
    const glm::vec3 from(-2, 0, 0), to(2, 0, 0);
    auto path = [&] {
        NavPath p;
        NavMesh::CalculatePath(from, to, p);
        return p;
    };
    // Just start and end: the way is straight while nothing stands on it.
    EXPECT_EQ(path().corners.size(), 2u);

    Object* rock = garden.AddBox("Rock", {0, 0, 0}, {1.0f, 0.5f, 1.0f});
    EXPECT_EQ(path().corners.size(), 2u) << "nothing changes before the rebake";
    ASSERT_TRUE(garden.surface->Bake());
    EXPECT_GT(path().corners.size(), 2u);
    EXPECT_FALSE(PathEntersBox(path(), {0, 0, 0}, {0.5f, 0.5f}, 0.0f));
    EXPECT_EQ(path().status, NavPathStatus::PathComplete);

    // Bake compares the scene with what it built last and skips the work if nothing changed.
    // BuildCount counts real builds, so it tells the two apart.
    int builds = garden.surface->BuildCount();
    garden.surface->Bake();
    EXPECT_EQ(garden.surface->BuildCount(), builds) << "an unchanged scene is not rebuilt";

    // The height of 0.25 is half the rock's own. At z = 3 it is well clear of the line along z = 0
    // that the path takes.
    rock->GetTransform().SetPosition({0, 0.25f, 3});
    garden.surface->Bake();
    EXPECT_EQ(path().corners.size(), 2u) << "moved out of the way";

    // Moved back into the way and hidden before a single bake, so only the hiding can explain a
    // straight path.
    rock->GetTransform().SetPosition({0, 0.25f, 0});
    rock->SetActive(false);
    garden.surface->Bake();
    EXPECT_EQ(path().corners.size(), 2u) << "hidden objects do not count";
    // One build for the move and one for the hiding; the unchanged bake between added none.
    EXPECT_EQ(garden.surface->BuildCount(), builds + 2);
}

// A wall across the whole garden with one gap in the middle.
TEST(NavSurface, HalfAMetreBetweenRocksStaysPassable) {
    struct Case {
        float gap;
        NavPathStatus status;
    };
    for (const Case c : {Case{0.5f, NavPathStatus::PathComplete}, Case{0.2f, NavPathStatus::PathPartial}}) {
        SCOPED_TRACE(c.gap);
        NavGarden garden;
        // Each rock is 5 m long and centred 2.5 m beyond half the gap, so it starts exactly at the
        // gap's edge. For 0.5 m that is from 0.25 to 5.25, past the ground's edge at 4, which
        // leaves the gap as the only way across.
        float half = c.gap * 0.5f;
        garden.AddBox("RockN", {0, 0, half + 2.5f}, {0.4f, 0.5f, 5.0f});
        garden.AddBox("RockS", {0, 0, -half - 2.5f}, {0.4f, 0.5f, 5.0f});
        ASSERT_TRUE(garden.surface->Bake());
        NavPath path;
        NavMesh::CalculatePath({-2, 0, 0.3f}, {2, 0, -0.3f}, path);
        EXPECT_EQ(path.status, c.status);
        if (c.status == NavPathStatus::PathComplete) {
            // The direct distance is about 4.05 m, so 4.2 m shows the path goes through the gap
            // with hardly a bend. At 0.2 m the clearance kept from both rocks closes the gap.
            EXPECT_LT(path.Length(), 4.2f);
        }
    }
}

TEST(NavSurface, SamplePositionFindsTheNearestMeshPointWithinReach) {
    NavGarden garden;
    garden.AddBox("Rock", {2, 0, 2}, {1.0f, 0.5f, 1.0f});
    ASSERT_TRUE(garden.surface->Bake());
    struct Case {
        const char* name;
        glm::vec3 point;
        float maxDistance;
        std::optional<glm::vec3> expected;
    };
    // The two cases past the edge ask about the same point, 0.68 m from the mesh: a reach of 1 m
    // finds it and 0.5 m does not. The point inside the rock is over 0.5 m from any mesh, beyond
    // its reach of 0.3 m.
    const Case cases[] = {
        {"above the ground", {1, 0.3f, 1}, 0.5f, glm::vec3(1, 0, 1)},
        {"out past the edge, in reach", {4.5f, 0, 0}, 1.0f, glm::vec3(3.82f, 0, 0)},
        {"out past the edge, out of reach", {4.5f, 0, 0}, 0.5f, std::nullopt},
        {"inside an obstacle", {2, 0, 2}, 0.3f, std::nullopt},
    };
    // The mesh stops short of the ground's edge by the agent's radius and a voxel or two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<glm::vec3> found = NavMesh::SamplePosition(c.point, c.maxDistance);
        // Has to stop the case on a mismatch, because the distance check below reads the expected
        // point whenever one was found.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_LT(glm::distance(*found, *c.expected), 0.07f);
        }
    }
}

TEST(NavSurface, BoundsLeaveOutTheGroundBeyondThem) {
    NavGarden garden;  // ground from -4 to 4
    // The pair is the lowest and the highest corner, each as x and z. So z = 2 lies inside, z = -3
    // is 2 m out and x = 3 is 1 m out.
    garden.surface->settings.bounds = std::pair(glm::vec2(-2.0f, -1.0f), glm::vec2(2.0f, 3.0f));
    ASSERT_TRUE(garden.surface->Bake());
    // Inside, the mesh is there; beyond a bound it stops short of it by the agent's radius, as at an edge.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 2}, 0.1f));
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 0}, 0.5f));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, -3}, 0.5f));
    std::optional<glm::vec3> nearEdge = NavMesh::SamplePosition({2.5f, 0, 0}, 1.0f);
    ASSERT_TRUE(nearEdge);
    EXPECT_NEAR(nearEdge->x, 2.0f - Radius, 0.07f);

    // The ground ends at 4, so these bounds hold none of it and the bake reports failure.
    garden.surface->settings.bounds = std::pair(glm::vec2(5.0f, 5.0f), glm::vec2(6.0f, 6.0f));
    EXPECT_FALSE(garden.surface->Bake());  // nothing walkable in them
}

// Each shape closes the ground at `closed` and leaves it open at `open`.
TEST(NavSurface, ObstacleShapesCloseTheirFootprints) {
    using Shape = NavObstacle::Shape;
    struct Case {
        const char* name;
        std::function<void(Object&)> build;
        glm::vec3 closed;
        glm::vec3 open;
    };
    // Far enough from a shape's side to be on the mesh again: the agent's radius, and 0.12 m for
    // voxel rounding.
    const float clear = Radius + 0.12f;
    const Case cases[] = {
        {"box shape",
         [](Object& o) {
             auto* ob = o.AddComponent<NavObstacle>();
             ob->shape = Shape::Box;
             // Half of this is 0.5 by 0.3, so the closed point (0.45, 0.25) sits just inside a
             // corner. It would lie outside a round footprint of radius 0.5.
             ob->size = {1.0f, 0.4f, 0.6f};
         },
         {0.45f, 0, 0.25f},
         {0.5f + clear, 0, 0}},
        {"cylinder shape",
         [](Object& o) {
             auto* ob = o.AddComponent<NavObstacle>();
             ob->shape = Shape::Cylinder;
             // The closed point lies 0.38 m out along the diagonal (0.27 times the root of 2),
             // just inside the circle.
             ob->radius = 0.4f;
         },
         {0.27f, 0, 0.27f},
         {0.4f + clear, 0, 0}},
        {"box collider, turned 45 degrees",
         [](Object& o) {
             // Turned by 45 degrees, the 0.8 m square reaches 0.4 times the root of 2, about 0.57
             // m, along x, where an unturned one ends at 0.4. The rotation has to carry over into
             // the footprint.
             o.GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
             o.AddComponent<BoxCollider>()->size = {0.8f, 0.5f, 0.8f};
             o.AddComponent<NavObstacle>();
         },
         {0.55f, 0, 0},
         {0.57f + clear, 0, 0}},
        {"sphere collider",
         [](Object& o) {
             // With no shape set on the obstacle, the footprint comes from the collider. The
             // closed point is 0.28 m from the centre, inside the radius of 0.3.
             o.AddComponent<SphereCollider>()->radius = 0.3f;
             o.AddComponent<NavObstacle>();
         },
         {0.2f, 0, 0.2f},
         {0.3f + clear, 0, 0}},
        {"capsule collider lying along x",
         [](Object& o) {
             auto* capsule = o.AddComponent<CapsuleCollider>();
             capsule->radius = 0.2f;
             // The height includes the round ends, so lying along x the capsule reaches 0.7 m each
             // way and only 0.2 m sideways.
             capsule->height = 1.4f;
             capsule->direction = CapsuleCollider::Direction::XAxis;
             o.AddComponent<NavObstacle>();
         },
         {0.6f, 0, 0},
         {0.7f + clear, 0, 0}},
        {"mesh",
         [](Object& o) {
             // No collider and no shape set, so the footprint is taken from the rendered mesh.
             o.AddComponent<MeshRenderer>(shapes::Cylinder(0.3f, 0.6f), nullptr);
             o.AddComponent<NavObstacle>();
         },
         {0.2f, 0, 0.2f},
         {0.3f + clear, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavGarden garden;
        Object* o = garden.engine.Create("Obstacle");
        o->GetTransform().SetPosition({0, 0.3f, 0});
        c.build(*o);
        ASSERT_TRUE(garden.surface->Bake());
        // The small reach of 0.05 m makes this a test of the point itself; a larger one would find
        // mesh beside the obstacle.
        EXPECT_FALSE(NavMesh::SamplePosition(c.closed, 0.05f));
        EXPECT_TRUE(NavMesh::SamplePosition(c.open, 0.05f));
    }
}

TEST(NavSurface, MeshHighAboveTheGroundLeavesTheGroundUnderItOpen) {
    NavGarden garden;
    Object* tree = garden.engine.Create("Tree");
    // The marker sits on the parent, which has no mesh of its own; the trunk and crown below it
    // supply the shape.
    tree->AddComponent<NavObstacle>();
    Object* trunk = garden.engine.Create("Trunk", tree);
    trunk->AddComponent<MeshRenderer>(shapes::Cylinder(0.1f, 1.5f), nullptr);
    // Raised by half its 1.5 m height, so the trunk stands on the ground and blocks it, while the
    // crown's centre is 2 m up.
    trunk->GetTransform().SetLocalPosition({0, 0.75f, 0});
    Object* crown = garden.engine.Create("Crown", tree);
    crown->AddComponent<MeshRenderer>(shapes::Sphere(1.0f), nullptr);
    crown->GetTransform().SetLocalPosition({0, 2.0f, 0});
    ASSERT_TRUE(garden.surface->Bake());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 0.05f)) << "the trunk";
    EXPECT_TRUE(NavMesh::SamplePosition({0.7f, 0, 0}, 0.05f)) << "under the crown";
}

// Once drawn, only what navigation reads keeps a CPU copy of its shape: the walkable ground and obstacles
// shaped by their meshes; scenery and obstacles shaped by colliders keep none. The bake is the same.
TEST(NavSurface, OnlyTheMeshesItReadsKeepTheirShapeOnceDrawn) {
    NavGarden garden;
    Object* tree = garden.engine.Create("Tree");
    tree->GetTransform().SetPosition({1.5f, 0, 0});
    tree->AddComponent<NavObstacle>();
    // Parts made after the obstacle, as a prop builds its pieces under it.
    Object* trunk = garden.engine.Create("Trunk", tree);
    trunk->AddComponent<MeshRenderer>(shapes::Cylinder(0.2f, 1.5f), nullptr);
    Object* rock = garden.engine.Create("Rock");
    rock->GetTransform().SetPosition({-1.5f, 0.2f, 0});
    rock->AddComponent<MeshRenderer>(shapes::Box({0.6f, 0.4f, 0.6f}), nullptr);
    rock->AddComponent<BoxCollider>()->size = {0.6f, 0.4f, 0.6f};
    rock->AddComponent<NavObstacle>();
    Object* flowers = garden.engine.Create("Flowers");
    flowers->AddComponent<MeshRenderer>(shapes::Sphere(0.2f), nullptr);
    // Collected while all vertices are still there, as the reference for the collection made from
    // outlines further down.
    const NavGeometry before = garden.surface->CollectGeometry();

    garden.engine.Step(1);
    ReleaseDrawableMeshVertices(garden.engine.Scenes());  // as drawing them does
    auto meshOf = [](Object* o) { return o->GetComponent<MeshRenderer>()->mesh; };
    // Keeping an outline does not stop the release: the full vertices go for all four, and what
    // differs is whether an outline stays behind.
    for (Object* o : {garden.ground, trunk, rock, flowers}) EXPECT_TRUE(meshOf(o)->Released()) << o->Name();
    EXPECT_TRUE(meshOf(garden.ground)->HasOutline());
    EXPECT_TRUE(meshOf(trunk)->HasOutline());
    EXPECT_FALSE(meshOf(rock)->HasOutline()) << "its collider is its footprint";
    EXPECT_FALSE(meshOf(flowers)->HasOutline());
    // Equal geometry means that neither the outlines nor the rock's collider lose anything a bake
    // reads.
    EXPECT_EQ(garden.surface->CollectGeometry(), before);
    ASSERT_TRUE(garden.surface->Bake());
    EXPECT_FALSE(NavMesh::SamplePosition({1.5f, 0, 0}, 0.05f)) << "the trunk";
    EXPECT_FALSE(NavMesh::SamplePosition({-1.5f, 0, 0}, 0.05f)) << "the rock";
}

// A mesh navigation needs whose shape was released before it was marked never leaves a silent hole: the
// bake fails, the surface has no mesh, and the error names the mesh (once, not at every bake).
TEST(NavSurface, AMeshReleasedBeforeNavigationMarkedItFailsTheBake) {
    auto drawn = [] {
        auto mesh = shapes::Box({0.6f, 0.4f, 0.6f});
        mesh->name = "Drawn";
        // Nothing asked for an outline before this release, so the mesh keeps no shape that a bake
        // could read.
        mesh->ReleaseVertices();
        return mesh;
    };
    struct Case {
        const char* name;
        std::function<void(NavGarden&)> add;
    };
    const Case cases[] = {
        {"walkable ground",
         [&](NavGarden& g) {
             Object* o = g.engine.Create("Lost");
             o->AddComponent<MeshRenderer>(drawn(), nullptr);
             o->AddComponent<NavWalkable>();
         }},
        {"part of an obstacle",
         [&](NavGarden& g) {
             Object* o = g.engine.Create("Prop");
             o->AddComponent<NavObstacle>();
             // The child carries the mesh, so the error has to name it, and not the Prop that
             // holds the marker.
             g.engine.Create("Lost", o)->AddComponent<MeshRenderer>(drawn(), nullptr);
         }},
        {"obstacle whose collider is turned off after drawing",
         [&](NavGarden& g) {
             Object* o = g.engine.Create("Lost");
             o->AddComponent<MeshRenderer>(drawn(), nullptr);
             auto* collider = o->AddComponent<BoxCollider>();
             o->AddComponent<NavObstacle>();
             // While the collider is on it gives the footprint and the mesh is not needed. Turning
             // it off makes the obstacle fall back on its mesh, whose shape is already gone.
             collider->SetEnabled(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavGarden garden;
        // A good bake comes first, so that the failed one has a mesh to take away.
        ASSERT_TRUE(garden.surface->Bake());
        const uint64_t serial = garden.surface->BakeSerial();
        c.add(garden);
        log::ClearRecentLines();
        EXPECT_FALSE(garden.surface->Bake());
        EXPECT_FALSE(garden.surface->HasMesh());
        // The serial changes for a failed bake too, so code that compares it learns that the mesh
        // it knew is gone.
        EXPECT_NE(garden.surface->BakeSerial(), serial);
        auto errors = [] {
            std::vector<std::string> found;
            for (const auto& line : log::RecentLines())
                if (line.level == log::Level::Error) found.push_back(line.text);
            return found;
        };
        // Stops the case if there is no error, since the next line reads the first one.
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("Lost (mesh Drawn)"), std::string::npos) << errors()[0];
        // A repeated failure for the same mesh still returns false but logs nothing new, so a
        // surface baked often does not flood the log.
        EXPECT_FALSE(garden.surface->Bake());
        EXPECT_EQ(errors().size(), 1u);
    }
}

// The west half of the garden is area 0, the east half area 1.
TEST(NavSurface, AreaMasksKeepPathsToTheAreasAllowed) {
    // Ground 4 m wide, moved to x = -2, covers -4 to 0; the east lawn covers 0 to 4. They meet at
    // x = 0 without a gap, so a path that may use both can cross.
    NavGarden garden(4.0f);
    garden.ground->GetTransform().SetPosition({-2, 0, 0});
    Object* east = garden.engine.Create("EastLawn");
    east->GetTransform().SetPosition({2, 0, 0});
    east->AddComponent<MeshRenderer>(shapes::Plane(4, 4, 4), nullptr);
    east->AddComponent<NavWalkable>()->area = 1;
    ASSERT_TRUE(garden.surface->Bake());
    struct Case {
        const char* name;
        int mask;
        NavPathStatus status;
    };
    // Bit n of the mask allows area n. The path starts in the west: with only bit 0 it runs to the
    // seam and is partial, and with only bit 1 it has no ground to start from.
    const Case cases[] = {
        {"all areas", NavMesh::AllAreas, NavPathStatus::PathComplete},
        {"both areas", 0b11, NavPathStatus::PathComplete},
        {"the west only", 0b01, NavPathStatus::PathPartial},
        {"the east only", 0b10, NavPathStatus::PathInvalid},  // no east ground near the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavPath path;
        NavMesh::CalculatePath({-3, 0, 0}, {2, 0, 0}, path, c.mask);
        EXPECT_EQ(path.status, c.status);
        if (c.status == NavPathStatus::PathPartial) {
            EXPECT_LT(path.corners.back().x, 0.01f) << "it stops where the west ends";
        }
    }
}

TEST(NavSurface, BakesOnItsFirstRunAndAnswersOnlyWhileEnabled) {
    NavGarden garden;
    NavPath path;
    // Creating the surface does not bake it. Before the first frame there is no mesh, and queries
    // simply find nothing.
    EXPECT_FALSE(NavMesh::CalculatePath({-1, 0, 0}, {1, 0, 0}, path));
    garden.engine.Step(1);
    EXPECT_TRUE(garden.surface->HasMesh());
    EXPECT_TRUE(NavMesh::CalculatePath({-1, 0, 0}, {1, 0, 0}, path));
    garden.surface->SetEnabled(false);
    // Switching the surface off takes effect within the call, without a frame in between, and
    // switching it on again brings the answers back without a call to Bake.
    EXPECT_FALSE(NavMesh::CalculatePath({-1, 0, 0}, {1, 0, 0}, path));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1.0f));
    garden.surface->SetEnabled(true);
    EXPECT_TRUE(NavMesh::CalculatePath({-1, 0, 0}, {1, 0, 0}, path));
}

TEST(NavSurface, ADelayedFirstBakeWaitsItsFramesUnlessBakedSooner) {
    struct Case {
        const char* name;
        int delay;
        int bakeCalledInFrame;  // 0: no call
        int meshFromFrame;
    };
    const Case cases[] = {
        {"no delay", 0, 0, 1},
        {"one frame", 1, 0, 2},
        {"three frames", 3, 0, 4},
        {"baked by a caller first", 3, 2, 2},
    };
    // A delay of n frames puts the mesh in frame n + 1. In the last case the caller's bake comes
    // after frame 2 has run, so the mesh counts from that frame on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavGarden garden;
        garden.surface->firstBakeDelayFrames = c.delay;
        for (int frame = 1; frame <= 6; ++frame) {
            garden.engine.Step(1);
            // Frames count from 1, so the 0 of the other cases never matches.
            if (frame == c.bakeCalledInFrame) garden.surface->Bake();
            EXPECT_EQ(garden.surface->HasMesh(), frame >= c.meshFromFrame) << "frame " << frame;
        }
        // Six frames go past the delay in each case, so an automatic build on top of the caller's
        // would show up here as 2.
        EXPECT_EQ(garden.surface->BuildCount(), 1);
    }
}

TEST(NavSurface, CollectsOnlyItsSubtreeWhenAskedTo) {
    NavGarden garden;
    // Created without a parent, so it lies outside the surface's subtree. The first bake still
    // picks it up, because by default the whole scene is collected.
    Object* far = garden.engine.Create("FarLawn");
    far->AddComponent<MeshRenderer>(shapes::Plane(2, 2), nullptr);
    far->AddComponent<NavWalkable>();
    far->GetTransform().SetPosition({10, 0, 0});
    ASSERT_TRUE(garden.surface->Bake());
    EXPECT_TRUE(NavMesh::SamplePosition({10, 0, 0}, 0.1f));
    // The setting is read at the next bake. The garden's own ground is still found afterwards, so
    // the narrower collection drops just the far lawn.
    garden.surface->collectObjects = NavSurface::CollectObjects::Children;
    ASSERT_TRUE(garden.surface->Bake());
    EXPECT_FALSE(NavMesh::SamplePosition({10, 0, 0}, 0.1f));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.1f));
}

}  // namespace
}  // namespace quill::platform
