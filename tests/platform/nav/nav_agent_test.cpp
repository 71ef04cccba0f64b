// Agents following paths through the frame loop: moving their object or only their simulation.
#include "platform/nav/nav_agent.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "nav_test_scene.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;
using quill::testing::NavGarden;

// Drives agents through a stepped engine and compares the agent's simulated state with the pose of
// the object it sits on. The shared fixture bakes its mesh before it creates the pet, so a test
// can ask for a path at once; a test that adds a box afterwards bakes again to make the mesh go
// round it. Frame counts become time through Dt, 1/30 s here, so Step(30) is one second. Some
// tests let the agent move the pet, others let the pet stay or walk by itself, and the later ones
// disturb an agent that already has a path.
constexpr float Dt = static_cast<float>(Engine::Dt);

// Unless a test sets them, the agent's speed is 1 m/s and its acceleration 8 m/s²; the distances
// and frame counts expected below rest on both values.
struct AgentGarden : NavGarden {
    Object* pet = nullptr;
    NavAgent* agent = nullptr;

    explicit AgentGarden(glm::vec3 start = {-2, 0, 0}) {
        surface->Bake();
        pet = engine.Create("Pet");
        pet->GetTransform().SetPosition(start);
        agent = pet->AddComponent<NavAgent>();
    }
    glm::vec3 PetPosition() const { return pet->GetTransform().Position(); }
    // Steps until the pet is within `epsilon` of `target`; the frames it took, or -1.
    int StepUntilAt(glm::vec3 target, int maxFrames, float epsilon = 1e-3f) {
        // It steps before it looks, so a pet that already stands at the target gives 1, and
        // success is always above zero. Callers rely on that to tell it from the -1 of a timeout.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            engine.Step(1);
            if (glm::distance(PetPosition(), target) < epsilon) return frame;
        }
        return -1;
    }
};

// Heading in degrees about the vertical axis. Passing x before z makes +z the zero direction and
// +x 90: a forward of (1, 0, 0) gives atan2(1, 0), which is 90.
float Yaw(const Transform& t) {
    glm::vec3 f = t.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(NavAgent, ReachesItsDestinationAtAboutItsSpeed) {
    for (float speed : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        AgentGarden g;
        g.agent->speed = speed;
        const glm::vec3 target(2, 0, 0);
        ASSERT_TRUE(g.agent->SetDestination(target));
        EXPECT_FALSE(g.agent->pathPending());
        // Already known before any frame has run, because SetDestination plans the path within the
        // call.
        EXPECT_NEAR(g.agent->remainingDistance(), 4.0f, 1e-3f);

        // After one second even the 2 m/s agent is still cruising: it has gone 2 - 2²/16 = 1.75 m
        // of the 4 m and starts to brake only 0.25 m before the end.
        g.engine.Step(30);
        EXPECT_NEAR(glm::length(g.agent->velocity()), speed, 1e-3f) << "cruising";
        EXPECT_NEAR(g.agent->velocity().z, 0.0f, 1e-3f);

        // Cruising at speed, plus v / a for speeding up and braking at the end.
        float expected = 4.0f / speed + speed / g.agent->acceleration;
        int frames = g.StepUntilAt(target, 400);
        ASSERT_GT(frames, 0);
        // StepUntilAt counts from its own start, so the 30 frames stepped above are added back. At
        // 1 m/s the whole walk should take 4/1 + 1/8 = 4.125 s, and 0.1 s allows about three
        // frames of rounding.
        EXPECT_NEAR((frames + 30) * Dt, expected, 0.1f);
        EXPECT_TRUE(g.agent->hasPath()) << "the path stays until it is reset";
        EXPECT_NEAR(g.agent->remainingDistance(), 0.0f, 1e-3f);
        // The pet can come within the 1e-3 m tolerance while it still has a little speed left; one
        // more frame brings the velocity to exactly zero.
        g.engine.Step(1);
        EXPECT_EQ(g.agent->velocity(), glm::vec3(0.0f));
        EXPECT_NEAR(Yaw(g.pet->GetTransform()), 90.0f, 0.5f) << "turned toward its motion";
    }
}

TEST(NavAgent, WalksAroundABoxWithoutEnteringIt) {
    AgentGarden g;
    g.AddBox("Rock", {0, 0, 0}, {1.0f, 0.5f, 1.0f});
    g.surface->Bake();
    // The straight line to this target passes x = 0 at z = 0.1, right through the box, so a
    // complete path has to bend.
    ASSERT_TRUE(g.agent->SetDestination({2, 0, 0.2f}));
    EXPECT_EQ(g.agent->pathStatus(), NavPathStatus::PathComplete);
    for (int frame = 0; frame < 300 && glm::distance(g.PetPosition(), glm::vec3(2, 0, 0.2f)) > 1e-3f;
         ++frame) {
        g.engine.Step(1);
        glm::vec3 p = g.PetPosition();
        // The box reaches 0.5 m from its centre on x and z, and the pet's own position must stay 5
        // cm further out. Both conditions must hold to be inside; beside the box just one of them
        // does.
        ASSERT_FALSE(std::abs(p.x) < 0.55f && std::abs(p.z) < 0.55f) << "at " << p.x << ", " << p.z;
    }
    EXPECT_LT(glm::distance(g.PetPosition(), glm::vec3(2, 0, 0.2f)), 1e-3f);
}

TEST(NavAgent, WithoutUpdatePositionOnlyTheSimulationMoves) {
    AgentGarden g;
    // The two flags act separately, so both are cleared to leave the object's transform wholly
    // alone. The checks below compare position and rotation exactly, without a tolerance.
    g.agent->updatePosition = false;
    g.agent->updateRotation = false;
    const glm::quat rotation = g.pet->GetTransform().Rotation();
    ASSERT_TRUE(g.agent->SetDestination({2, 0, 0}));
    g.engine.Step(30);
    EXPECT_EQ(g.PetPosition(), glm::vec3(-2, 0, 0));
    EXPECT_EQ(g.pet->GetTransform().Rotation(), rotation);
    // One second at 1 m/s, less what speeding up cost (v^2 / 2a).
    EXPECT_NEAR(g.agent->nextPosition().x, -2.0f + 1.0f - 1.0f / 16.0f, 0.02f);
    // With nothing in the way the path has a single leg, so the point to steer for is the
    // destination itself.
    EXPECT_LT(glm::distance(g.agent->steeringTarget(), glm::vec3(2, 0, 0)), 1e-4f);

    // Puts the simulation back where the object stands. The path survives this, and the remaining
    // distance is measured again from the new place: 4 m, as at the start.
    g.agent->SetNextPosition(g.PetPosition());
    EXPECT_NEAR(g.agent->nextPosition().x, -2.0f, 1e-4f);
    EXPECT_NEAR(g.agent->remainingDistance(), 4.0f, 1e-3f);
    EXPECT_EQ(g.PetPosition(), glm::vec3(-2, 0, 0));
}

// The game moves the object itself toward the steering target and tells the agent where it went, as a
// walk that plays its own turning and stepping animation does.
class GameDrivenWalk : public Component {
public:
    NavAgent* agent = nullptr;
    float pace = 0.5f;

protected:
    // Each frame it reads the steering target, takes one step toward it and reports the resulting
    // position, so the agent advances along its corners from where the object really is. The agent
    // pointer must be set before the first engine step, since it is used without a check.
    void OnFrame() override {
        glm::vec3 p = GetTransform().Position();
        glm::vec3 d = agent->steeringTarget() - p;
        // Only the level part of the direction counts, so a difference in height between the
        // object and the corner neither tilts the walk nor shortens its step.
        d.y = 0.0f;
        float step = pace * Dt;
        // On the target itself the direction has no length, and dividing by it would give NaN
        // positions. The std::min below it keeps the last step from overshooting the corner.
        if (glm::length(d) > 1e-5f)
            GetTransform().SetPosition(p + d / glm::length(d) * std::min(step, glm::length(d)));
        // Reported even in a frame without movement; otherwise the simulation would walk on ahead
        // of an object that stands still.
        agent->SetNextPosition(GetTransform().Position());
    }
};

TEST(NavAgent, SteeringTargetLeadsAGameDrivenWalkAroundABox) {
    AgentGarden g;
    g.AddBox("Rock", {0, 0, 0}, {1.0f, 0.5f, 1.0f});
    g.surface->Bake();
    g.agent->updatePosition = false;
    // The same as the walk's pace, so the simulated agent and the object cover equal distances per
    // frame, 0.5/30 or about 0.017 m. The gap check in the loop depends on this.
    g.agent->speed = 0.5f;
    auto* walk = g.pet->AddComponent<GameDrivenWalk>();
    walk->agent = g.agent;
    ASSERT_TRUE(g.agent->SetDestination({2, 0, 0}));
    glm::vec3 firstCorner = g.agent->steeringTarget();
    EXPECT_NE(firstCorner, glm::vec3(2, 0, 0)) << "the first corner goes round the box";
    bool cornerChanged = false;
    for (int frame = 0; frame < 600 && glm::distance(g.PetPosition(), glm::vec3(2, 0, 0)) > 0.01f; ++frame) {
        g.engine.Step(1);
        glm::vec3 p = g.PetPosition();
        ASSERT_FALSE(std::abs(p.x) < 0.55f && std::abs(p.z) < 0.55f) << "at " << p.x << ", " << p.z;
        // Remembers whether the steering target ever moved on from the first corner. Without it
        // the test could not tell an agent that hands out successive corners from one that keeps
        // its first.
        cornerChanged = cornerChanged || g.agent->steeringTarget() != firstCorner;
        // The simulation runs a frame ahead and may cut a corner by that much; the mesh then holds it.
        EXPECT_LT(glm::distance(g.agent->nextPosition(), p), walk->pace * Dt);
    }
    EXPECT_TRUE(cornerChanged);
    EXPECT_LT(glm::distance(g.PetPosition(), glm::vec3(2, 0, 0)), 0.01f);
}

TEST(NavAgent, SetDestinationTakesCompleteAndPartialPathsOnly) {
    AgentGarden g;
    g.AddBox("Rock", {2, 0, 0}, {1.0f, 0.5f, 1.0f});
    g.surface->Bake();
    struct Case {
        const char* name;
        glm::vec3 target;
        bool accepted;
        NavPathStatus status;
    };
    const Case cases[] = {
        {"reachable", {-1, 0, 2}, true, NavPathStatus::PathComplete},
        {"inside an obstacle", {2, 0, 0}, true, NavPathStatus::PathPartial},
        {"far off the mesh", {30, 0, 0}, false, NavPathStatus::PathInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One agent serves all the cases, so it is first sent back to the start. The warp also
        // drops the path of the case before, which is why hasPath can be expected false after a
        // refused destination.
        g.agent->Warp({-2, 0, 0});
        EXPECT_EQ(g.agent->SetDestination(c.target), c.accepted);
        EXPECT_EQ(g.agent->hasPath(), c.accepted);
        EXPECT_EQ(g.agent->pathStatus(), c.status);
        // The destination keeps the point that was asked for, even when it was refused or the path
        // ends short of it.
        EXPECT_EQ(g.agent->destination(), c.target);
        g.engine.Step(180);
        if (c.accepted) {
            // Zero for the partial path too: the distance is measured to the path's last corner
            // and not to the destination, so it cannot show whether the destination was reached.
            // pathStatus does that.
            EXPECT_NEAR(g.agent->remainingDistance(), 0.0f, 1e-3f);
            // The rock's centre lies 0.5 m from its nearest side, so a partial path can only end
            // outside that; 0.8 m leaves room for the agent's clearance.
            EXPECT_LT(glm::distance(g.PetPosition(), c.target),
                      c.status == NavPathStatus::PathComplete ? 1e-3f : 0.8f);
        } else {
            EXPECT_EQ(g.PetPosition(), glm::vec3(-2, 0, 0)) << "no path, no walk";
        }
    }
}

TEST(NavAgent, WithoutAMeshItHasNoPath) {
    // A bare engine with no surface at all. The calls are expected to answer false rather than
    // fail.
    Engine e;
    Object* pet = e.Create("Pet");
    auto* agent = pet->AddComponent<NavAgent>();
    e.Step(1);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({1, 0, 0}));
    EXPECT_FALSE(agent->Warp({1, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::PathInvalid);
}

TEST(NavAgent, WarpMovesToTheNearestMeshPointAndDropsThePath) {
    struct Case {
        const char* name;
        glm::vec3 point;
        bool warped;
        glm::vec3 landing;
    };
    const Case cases[] = {
        {"on the mesh", {1, 0, 1}, true, {1, 0, 1}},
        {"just past the edge", {4.5f, 0, 1}, true, {3.82f, 0, 1}},
        {"far away", {40, 0, 0}, false, {-2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgentGarden g;
        // Gives the agent a path to lose. A warp that lands drops it, while a refused one leaves
        // both the path and the position as they were, hence the start point as the landing of the
        // far case.
        ASSERT_TRUE(g.agent->SetDestination({2, 0, -2}));
        EXPECT_EQ(g.agent->Warp(c.point), c.warped);
        EXPECT_EQ(g.agent->hasPath(), !c.warped);
        // The mesh stops short of the ground's edge by the agent's radius and a voxel or two.
        EXPECT_LT(glm::distance(g.agent->nextPosition(), c.landing), 0.07f);
        // No frame runs between the warp and this check, so the warp itself has to move the
        // object.
        EXPECT_LT(glm::distance(g.PetPosition(), g.agent->nextPosition()), 1e-4f);
    }
}

TEST(NavAgent, ResetPathClearsThePathAndStopsTheAgent) {
    AgentGarden g;
    ASSERT_TRUE(g.agent->SetDestination({2, 0, 0}));
    g.engine.Step(15);
    g.agent->ResetPath();
    EXPECT_FALSE(g.agent->hasPath());
    EXPECT_EQ(g.agent->pathStatus(), NavPathStatus::PathInvalid);
    EXPECT_EQ(g.agent->remainingDistance(), 0.0f);
    // The speed drops to zero within the call, without the braking that isStopped goes through.
    // The steering target falls back to the agent's own position, so a walk that follows it stays
    // put.
    EXPECT_EQ(g.agent->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(g.agent->steeringTarget(), g.agent->nextPosition());
    glm::vec3 stoppedAt = g.PetPosition();
    g.engine.Step(15);
    EXPECT_EQ(g.PetPosition(), stoppedAt);
}

TEST(NavAgent, StoppedAgentsHoldTheirPathAndStoppingDistanceEndsShort) {
    AgentGarden g;
    g.agent->stoppingDistance = 0.5f;
    ASSERT_TRUE(g.agent->SetDestination({2, 0, 0}));
    g.engine.Step(30);
    g.agent->isStopped = true;
    g.engine.Step(10);  // 1 m/s brakes to nothing in 1/8 s
    glm::vec3 held = g.PetPosition();
    g.engine.Step(10);
    EXPECT_EQ(g.PetPosition(), held);
    EXPECT_TRUE(g.agent->hasPath());
    // Clearing the flag is enough to walk on, as the path was kept. About 2.5 m are left to x =
    // 1.5, which is 0.5 m short of the target, and 150 frames give five seconds for it.
    g.agent->isStopped = false;
    g.engine.Step(150);
    EXPECT_NEAR(g.PetPosition().x, 1.5f, 1e-3f);
    EXPECT_NEAR(g.agent->remainingDistance(), 0.5f, 1e-3f);
}

TEST(NavAgent, TurnsNoFasterThanItsAngularSpeed) {
    AgentGarden g({0, 0, 0});
    g.agent->angularSpeed = 90.0f;
    // The turn needed is 90 degrees. At 90 degrees per second that is 45 after 15 frames and
    // complete after 30, with the agent still on its way.
    ASSERT_TRUE(g.agent->SetDestination({3, 0, 0}));  // facing +z, walking +x
    g.engine.Step(15);
    EXPECT_NEAR(Yaw(g.pet->GetTransform()), 45.0f, 0.5f);
    g.engine.Step(15);
    EXPECT_NEAR(Yaw(g.pet->GetTransform()), 90.0f, 0.5f);
}

TEST(NavAgent, ReplansWhenTheMeshIsRebakedUnderIt) {
    AgentGarden g;
    ASSERT_TRUE(g.agent->SetDestination({2, 0, 0}));
    g.engine.Step(15);
    // By now the agent is near x = -1.56 and the rock covers x from 0 to 1, so it lands across the
    // path ahead and not on the agent. No new SetDestination follows: the agent has to plan again
    // by itself.
    g.AddBox("Rock", {0.5f, 0, 0}, {1.0f, 0.5f, 1.0f});
    g.surface->Bake();
    for (int frame = 0; frame < 300 && glm::distance(g.PetPosition(), glm::vec3(2, 0, 0)) > 1e-3f; ++frame) {
        g.engine.Step(1);
        glm::vec3 p = g.PetPosition();
        ASSERT_FALSE(std::abs(p.x - 0.5f) < 0.55f && std::abs(p.z) < 0.55f) << "at " << p.x << ", " << p.z;
    }
    EXPECT_LT(glm::distance(g.PetPosition(), glm::vec3(2, 0, 0)), 1e-3f);
    EXPECT_EQ(g.agent->pathStatus(), NavPathStatus::PathComplete);
}

TEST(NavAgent, DropsItsPathWhenItsSurfaceGoesAwayAndReturnsWithIt) {
    AgentGarden g;
    ASSERT_TRUE(g.agent->SetDestination({2, 0, 0}));
    g.engine.Step(10);
    g.surface->SetEnabled(false);
    // The agent takes note of the lost surface when it next runs, so a frame passes before the
    // checks.
    g.engine.Step(1);
    EXPECT_FALSE(g.agent->hasPath());
    EXPECT_FALSE(g.agent->isOnNavMesh());
    glm::vec3 stoppedAt = g.PetPosition();
    g.engine.Step(5);
    EXPECT_EQ(g.PetPosition(), stoppedAt);

    g.surface->SetEnabled(true);
    g.engine.Step(1);
    EXPECT_TRUE(g.agent->isOnNavMesh());
    // The old path was dropped with the surface, so the destination is set again once the agent is
    // back on the mesh.
    ASSERT_TRUE(g.agent->SetDestination({2, 0, 0}));
    EXPECT_GT(g.StepUntilAt({2, 0, 0}, 300), 0);
}

TEST(NavAgent, FollowsItsObjectWhenSomethingElseMovesIt) {
    AgentGarden g;
    ASSERT_TRUE(g.agent->SetDestination({2, 0, 0}));
    g.engine.Step(10);
    g.pet->GetTransform().SetPosition({-1, 0, 3});  // carried off, as a teleport does
    g.engine.Step(1);
    // In the frame that picks up the new position the agent may also walk, up to 1/30 m, so the
    // tolerance is 0.05 m and not zero.
    EXPECT_LT(glm::distance(g.agent->nextPosition(), glm::vec3(-1, 0, 3)), 0.05f);
    EXPECT_TRUE(g.agent->hasPath());
    EXPECT_GT(g.StepUntilAt({2, 0, 0}, 300), 0);
}

TEST(NavAgent, AWarpBeforeTheFirstBakeIsCarriedOutOnceTheMeshExists) {
    for (bool updatePosition : {true, false}) {
        SCOPED_TRACE(updatePosition);
        NavGarden g;
        g.surface->firstBakeDelayFrames = 2;
        Object* pet = g.engine.Create("Pet");
        pet->GetTransform().SetPosition({-2, 0, 0});
        auto* agent = pet->AddComponent<NavAgent>();
        agent->updatePosition = updatePosition;
        g.engine.Step(1);
        ASSERT_FALSE(g.surface->HasMesh());
        // False here means only that the warp has not happened yet. The request is kept and
        // carried out after the bake, unlike a warp to a point too far from an existing mesh.
        EXPECT_FALSE(agent->Warp({1, 0, 1}));
        EXPECT_FALSE(agent->isOnNavMesh());
        // With a delay of 2 the surface bakes in frame 3. These steps end at frame 4, which leaves
        // the agent a frame with the mesh there.
        g.engine.Step(3);
        ASSERT_TRUE(g.surface->HasMesh());
        EXPECT_TRUE(agent->isOnNavMesh());
        EXPECT_LT(glm::distance(agent->nextPosition(), glm::vec3(1, 0, 1)), 1e-3f);
        EXPECT_LT(glm::distance(pet->GetTransform().Position(),
                                glm::vec3(updatePosition ? 1 : -2, 0, updatePosition ? 1 : 0)),
                  1e-3f);
    }
    // Told where it is after the warp was asked, the agent stays there instead.
    NavGarden g;
    g.surface->firstBakeDelayFrames = 2;
    Object* pet = g.engine.Create("Pet");
    auto* agent = pet->AddComponent<NavAgent>();
    g.engine.Step(1);
    agent->Warp({1, 0, 1});
    // The later call wins: it replaces the waiting warp, so the bake must not carry the agent to
    // (1, 0, 1).
    agent->SetNextPosition({-1, 0, -1});
    g.engine.Step(3);
    EXPECT_LT(glm::distance(agent->nextPosition(), glm::vec3(-1, 0, -1)), 1e-3f);
}

}  // namespace
}  // namespace quill::platform
