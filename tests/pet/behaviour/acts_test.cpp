// The acts with the real rabbit's clips, through the frame loop: the cycle, pre-emption of lying, the gaze
// turn and the walk.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <glm/geometric.hpp>

#include "assembly/garden_layout.h"
#include "foundation/foundation_assembly.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/camera_assembly.h"
#include "garden_ui/player_camera.h"
#include "generated_models.h"
#include "pet/behaviour/brain.h"
#include "pet/behaviour/gaze_acts.h"
#include "pet/behaviour/move.h"
#include "pet/behaviour/sequential_acts.h"
#include "pet/behaviour/wait_commands.h"
#include "pet/body/my_simple_anim.h"
#include "pet/condition/size.h"
#include "pet/pet_assembly.h"
#include "platform/render/camera.h"
#include "platform/render/gltf_model.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/store/settings_store.h"
#include "scenes/garden_scenery.h"
#include "test_support.h"

namespace quill {
namespace {

using platform::Object;
using platform::Routine;
using platform::RoutineHandle;

// Runs routines for the test on a component of its own.
class Runner : public platform::Component {
public:
    // Makes StartRoutine callable from a test. The routine runs at once up to its first wait, and
    // the handle tells when it has ended.
    RoutineHandle Run(Routine r) { return StartRoutine(std::move(r)); }
};

// The garden with the rabbit, whose Brain carries only the given acts and one 2 s command.
struct PetRig {
    std::unique_ptr<platform::FrameDriver> game;
    // The three raw pointers are borrowed from the world that game owns and are valid only as long
    // as it lives. Returning the rig by value moves the unique_ptr but not the driver, so they
    // survive that.
    Brain* brain = nullptr;
    Runner* runner = nullptr;
    Object* pet = nullptr;

    template <typename... Acts>
    static PetRig With(int64_t age = 0) {
        // The order matters: the scene is registered as a recipe, the birth time is stored, Start
        // builds the scene, and only then can the pointers be looked up.
        PetRig rig;
        testing::TempDir dir;
        auto options = testing::GameOptions();
        rig.game = std::make_unique<platform::FrameDriver>(options, [](platform::SceneManager& scenes) {
            scenes.RegisterScene("PetTest", [&scenes](platform::Scene&) {
                AddSceneSystems(scenes);
                GardenLayout layout = LoadGardenLayout(DefaultGardenLayoutPath()).layout;
                BuildGardenScenery(scenes, layout);
                BuildGardenCamera(scenes, layout);
                Object* pet = BuildPet(scenes, layout, false);
                // The acts are added and registered in the order of the template arguments, so
                // With<Sitting, Stand>() registers Sitting first.
                auto* brain = pet->AddComponent<Brain>(false);
                (brain->AddAct(pet->AddComponent<Acts>()), ...);
                brain->AddCommand(pet->AddComponent<DummyCommand>());
                scenes.CreateObject("Runner")->AddComponent<Runner>();
            });
        });
        // The age is in seconds and is subtracted from the test clock's start. It is stored before
        // Start so the pet is built with it.
        rig.game->GetWorld().Store().SetInt(PlayerPrefsKeys::unixTimeOfBirth, testing::TestClockStart - age);
        EXPECT_TRUE(rig.game->Start("PetTest"));
        auto& scenes = rig.game->GetWorld().Scenes();
        rig.brain = Brain::Inst();
        rig.runner = scenes.FindComponent<Runner>();
        rig.pet = scenes.FindObject("Pet");
        return rig;
    }
    MySimpleAnim* Anim() { return MySimpleAnim::Inst(); }
    platform::Transform& Pet() { return pet->GetTransform(); }
    // Finds an act on the pet, so T has to be one of the types given to With.
    template <typename T>
    T* Act() {
        return pet->GetComponent<T>();
    }
    void Step(int n = 1) { game->Step(n); }
};

TEST(Acts, ACycleDrawsActsByTheirChancesAndPlaysEachOnce) {
    ASSERT_TRUE(testing::GeneratedModelExists("rabbit"));
    PetRig rig = PetRig::With<Sitting, SittingScratching, Stand>();
    std::vector<std::string> started;
    Act* last = nullptr;
    size_t queued = 0;
    std::set<std::string> inCycle;
    // Gives up after eight minutes of frames, or stops sooner once eight acts have started.
    for (int frame = 0; frame < 30 * 60 * 8 && started.size() < 8; ++frame) {
        rig.Step();
        // The queue only grows when it is refilled: a new cycle begins.
        if (rig.brain->ExecutableActQueue().size() > queued) inCycle.clear();
        queued = rig.brain->ExecutableActQueue().size();
        Act* now = rig.brain->RunningAct();
        // An act runs for many frames; comparing with the previous frame's act counts it once, at
        // its start.
        if (now && now != last) {
            started.push_back(now->Description());
            EXPECT_TRUE(inCycle.insert(now->Description()).second)
                << now->Description() << " twice in one cycle";
        }
        last = now;
    }
    ASSERT_GE(started.size(), 6u);
    std::map<std::string, int> counts;
    for (const auto& s : started) ++counts[s];
    // Sitting (50) and Stand (40) come far more often than SittingScratching (20).
    EXPECT_GT(counts["Sitting"] + counts["Stand"], counts["SittingScratching"]);
}

TEST(Acts, ACommandPreemptsLyingWithTheTransitionToSittingAndStartsOneFrameLater) {
    ASSERT_TRUE(testing::GeneratedModelExists("rabbit"));
    PetRig rig = PetRig::With<Lying>();
    for (int i = 0;
         i < 30 * 60 && !(rig.brain->RunningAct() && rig.Anim()->CurrentStateName() == "Lying_00_Loop");
         ++i) {
        rig.Step();
    }
    ASSERT_EQ(rig.Anim()->CurrentStateName(), "Lying_00_Loop");
    // No frame is stepped before the next check: starting the routine is itself enough to switch
    // the clip to the transition.
    rig.runner->Run(rig.brain->NotifyCommand(CommandKey::DummyCommand));
    EXPECT_EQ(rig.Anim()->CurrentStateName(), "Trans_Lying_to_Sitting");
    EXPECT_EQ(rig.brain->SelectedCommand(), nullptr) << "the command waits for the act's Finish";
    rig.Step();
    ASSERT_NE(rig.brain->SelectedCommand(), nullptr);
    EXPECT_EQ(rig.brain->SelectedCommand()->GetCommandKey(), CommandKey::DummyCommand);
    EXPECT_EQ(rig.brain->RunningAct(), nullptr);
    // The command lasts 2 s, or 60 frames; one more lets its end be noticed.
    rig.Step(61);
    EXPECT_FALSE(rig.brain->IsPlayingCommand());
}

// What one gaze did: yawChange is in degrees from 0 to 180 without a direction, and walkFrames
// counts the frames spent in the walking clip.
struct GazeRun {
    int frames = 0;
    int walkFrames = 0;
    float yawChange = 0;
    std::string lastClip;
};

// Holds the Brain's loop and plays the gaze act alone, with the camera at `cameraAt`.
GazeRun RunGaze(glm::vec3 cameraAt) {
    PetRig rig = PetRig::With<StandingGaze>();
    // Without this the Brain could start an act of its own and compete with the one the test
    // plays.
    rig.brain->IsPlayingCommand(true);
    rig.Step(2);
    // The garden camera would follow the rabbit; here the camera stands still where the test puts it.
    if (auto* player = PlayerCamera::Inst()) player->SetEnabled(false);
    platform::Camera::Main()->GetTransform().SetPosition(cameraAt);
    // Taken before Play, as the turn is measured against it.
    const glm::vec3 forwardBefore = rig.Pet().Forward();
    RoutineHandle h = rig.runner->Run(rig.Act<StandingGaze>()->Play());
    GazeRun run;
    // The cap of 1000 is far above the longest expected gaze, 399 frames, and ends the loop if the
    // act hangs.
    while (h.IsRunning() && run.frames < 1000) {
        rig.Step();
        ++run.frames;
        run.walkFrames += rig.Anim()->CurrentStateName() == "Loco_Walk";
    }
    // The dot product of two unit vectors can round to slightly more than 1, for which acos gives
    // NaN; the clamp prevents that.
    run.yawChange =
        glm::degrees(std::acos(glm::clamp(glm::dot(forwardBefore, rig.Pet().Forward()), -1.0f, 1.0f)));
    run.lastClip = rig.Anim()->CurrentStateName();
    return run;
}

TEST(Acts, AGazeWithTheCameraAsideDoesNotTurnAndLastsElevenAndAHalfSeconds) {
    ASSERT_TRUE(testing::GeneratedModelExists("rabbit"));
    // The pet faces -z; a camera straight to its side is 90 degrees off.
    GazeRun run = RunGaze({2.0f, 0.4f, 0.0f});
    EXPECT_EQ(run.walkFrames, 0);
    EXPECT_NEAR(run.yawChange, 0.0f, 0.01f);
    // 1.5 s and 10 s at 30 frames a second are 45 + 300 = 345 frames, give or take one.
    EXPECT_NEAR(run.frames, 45 + 300, 1);
    EXPECT_EQ(run.lastClip, "Stand_00_Loop");
}

TEST(Acts, AGazeWithTheCameraBehindTurnsInAboutOnePointEightSecondsWalkingInPlace) {
    ASSERT_TRUE(testing::GeneratedModelExists("rabbit"));
    // The pet faces -z and the camera is at +z, so the turn is a full 180 degrees; in 1.8 s that
    // averages 100 degrees a second.
    GazeRun run = RunGaze({0.0f, 0.4f, 2.0f});
    EXPECT_NEAR(run.yawChange, 180.0f, 1.0f);
    EXPECT_NEAR(run.walkFrames, 54, 2) << "1.8 s in Loco_Walk";
    EXPECT_NEAR(run.frames, 45 + 300 + 54, 3) << "1.5 s + 10 s of gazing + the turn";
    EXPECT_EQ(run.lastClip, "Stand_00_Loop");
}

// What one walk did. The two flags stay set once their clip has been seen, and positions holds one
// entry per stepped frame.
struct WalkRun {
    int frames = 0;
    bool walkStop = false;
    bool walked = false;
    glm::vec3 end{0.0f};
    std::vector<glm::vec3> positions;
};

WalkRun RunWalk(PetRig& rig, glm::vec3 destination, int limit = 3000) {
    rig.brain->IsPlayingCommand(true);
    rig.Step(2);
    Move* move = rig.Act<Move>();
    // The destination has to be set before Play so that the walk heads for it.
    move->destinationOverride = destination;
    RoutineHandle h = rig.runner->Run(move->Play());
    WalkRun run;
    // A result with frames equal to limit means the walk was cut off and may not have finished.
    while (h.IsRunning() && run.frames < limit) {
        rig.Step();
        ++run.frames;
        const std::string& clip = rig.Anim()->CurrentStateName();
        run.walkStop = run.walkStop || clip == "Trans_WalkStop";
        run.walked = run.walked || clip == "Loco_Walk";
        run.positions.push_back(rig.Pet().Position());
    }
    run.end = rig.Pet().Position();
    return run;
}

TEST(Acts, AWalkToASpotOffTheMeshEndsAfterTheSecondsWaitWithoutStopping) {
    ASSERT_TRUE(testing::GeneratedModelExists("rabbit"));
    PetRig rig = PetRig::With<Move>();
    WalkRun run = RunWalk(rig, {40.0f, 0.0f, 40.0f});
    // The one-second wait is 30 frames, after which the act gives up; the pet never leaves its
    // sitting clip.
    EXPECT_EQ(run.frames, 30);
    EXPECT_FALSE(run.walkStop);
    EXPECT_FALSE(run.walked);
    EXPECT_EQ(rig.Anim()->CurrentStateName(), "Sitting_00_Loop");
}

TEST(Acts, AWalkAroundARockReachesItsDestination) {
    ASSERT_TRUE(testing::GeneratedModelExists("rabbit"));
    PetRig rig = PetRig::With<Move>();
    // Rock_1 stands at (1.0, 0, 1.25), 0.34 m wide and 0.28 m deep, between the start and the goal.
    rig.Pet().SetPosition({1.0f, 0.0f, 0.5f});
    const glm::vec3 goal{1.0f, 0.0f, 1.95f};
    WalkRun run = RunWalk(rig, goal);
    EXPECT_TRUE(run.walked);
    EXPECT_TRUE(run.walkStop);
    EXPECT_LT(glm::distance(run.end, goal), Move::ArriveDistance + 0.05f);
    for (const glm::vec3& p : run.positions) {
        // Half the rock's size on each side: x from 0.83 to 1.17 and z from 1.11 to 1.39. It is
        // the pet's position that is tested, not the width of its body.
        const bool insideRock = std::abs(p.x - 1.0f) < 0.17f && std::abs(p.z - 1.25f) < 0.14f;
        ASSERT_FALSE(insideRock) << "walked through the rock at " << p.x << ", " << p.z;
    }
}

TEST(Acts, AWalkThatCannotMoveEndsAfterThreeHundredStillFrames) {
    ASSERT_TRUE(testing::GeneratedModelExists("rabbit"));
    PetRig rig = PetRig::With<Move>();
    Size::Inst()->scaleCoefficient = 0.0f;  // speed 0: every frame is a frame without moving
    // The goal is an ordinary one 2 m away, so it is the lack of movement that ends the walk,
    // after the 30 frames of waiting and about 300 still ones.
    WalkRun run = RunWalk(rig, rig.Pet().Position() + glm::vec3(0.0f, 0.0f, -2.0f));
    EXPECT_TRUE(run.walkStop);
    EXPECT_NEAR(run.frames, 30 + 302, 3);
}

TEST(Acts, AFullGrownRabbitWalksTwiceAsFastAsANewbornOne) {
    ASSERT_TRUE(testing::GeneratedModelExists("rabbit"));
    // The age is in seconds, so 200 days is 200 * 86400 = 17280000. The speed is read while the
    // rig still lives, after one frame has run.
    auto speedAt = [](int64_t age) {
        PetRig rig = PetRig::With<Move>(age);
        rig.Step(1);
        return Move::WalkSpeed();
    };
    const float young = speedAt(0), grown = speedAt(200 * 86400);
    // This comes to 0.3294 m/s for the newborn, so the grown rabbit walks at 0.6588 m/s, or about
    // 0.022 m per frame.
    EXPECT_NEAR(young, 15.0f * 0.0366f * 0.6f, 1e-5f);
    EXPECT_NEAR(grown / young, 2.0f, 1e-5f);
    // And it really covers that ground: a straight walk moves speed / 30 per frame.
    PetRig rig = PetRig::With<Move>(200 * 86400);
    WalkRun run = RunWalk(rig, rig.Pet().Position() + rig.Pet().Forward() * 2.0f, 200);
    // Makes sure that indices 50 and 51 exist. They lie after the 30 frames of waiting and well
    // before the goal, since 2 m takes about 91 frames of walking, so the pet is at full pace
    // there.
    ASSERT_GT(run.positions.size(), 60u);
    const float step = glm::distance(run.positions[50], run.positions[51]);
    EXPECT_NEAR(step, grown / 30.0f, 1e-4f);
}

}  // namespace
}  // namespace quill
