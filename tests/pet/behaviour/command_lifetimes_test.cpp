// Commands and the opening when what they touch goes away or they are stopped: the Brain disabled during a
// meal (before and after a bite), the opening's dialog destroyed mid-message, one act loop at all times, and
// a meal that neither walks nor puts the carrot inside a rock.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/command_canvas.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/message_dialog.h"
#include "garden_ui/name_input.h"
#include "garden_ui/opening.h"
#include "garden_ui/player_camera.h"
#include "pet/behaviour/brain.h"
#include "pet/behaviour/care_commands.h"
#include "pet/behaviour/turn_toward.h"
#include "pet/body/body.h"
#include "pet/condition/feeling.h"
#include "pet/condition/food.h"
#include "pet/condition/stomach.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/render/particles.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/panel_group.h"
#include "test_support.h"

namespace quill {
namespace {

using testing::TempDir;
using testing::TestClockStart;

// Feeling always starts at 50 here; only the stomach varies between these tests. That is the 50
// the polite-stop test expects to find unchanged.
std::unique_ptr<platform::FrameDriver> ReturningPlayer(const TempDir& dir, int stomach) {
    return testing::ReturningPlayerGarden(dir, stomach, 50);
}

size_t FoodCount() {
    return platform::World::Current()->Scenes().FindComponents<Food>().size();
}
// Counts the running routines that the Brain owns. With no command playing this is 1, the act loop
// alone; a command the Brain runs adds another, as the opening's wait does.
size_t LoopsOfTheBrain() {
    return platform::World::Current()->Routines().RunningCountOwnedBy(Brain::Inst());
}

// Counts particle systems, not single crumbs: each object with the matching name adds 1, however
// many particles it still holds.
size_t CrumbCount() {
    size_t n = 0;
    for (auto* p : platform::World::Current()->Scenes().FindComponents<platform::ParticleSystem>())
        n += p->GetObject().Name() == "CarrotCrumbs";
    return n;
}

// What a stopped care command must have put back, one frame after the stop.
void ExpectPutBack(int stomach, int feeling, const std::string& when) {
    // Puts `when` into each failure message below, so a sweep over hundreds of stops names the one
    // that went wrong.
    SCOPED_TRACE(when);
    EXPECT_FALSE(Brain::Inst()->IsPlayingCommand());
    EXPECT_EQ(HeaderCanvas::Inst()->canvasGroup->Alpha(), 1.0f);
    EXPECT_TRUE(BtnCanvas::Inst()->canvasGroup->interactable);
    EXPECT_EQ(PlayerCamera::Inst()->cameraMode, CameraMode::normal);
    EXPECT_EQ(FoodCount(), 0u);
    EXPECT_EQ(CrumbCount(), 0u);
    EXPECT_EQ(Stomach::Inst()->GetStomachNum(), stomach) << "nothing more is eaten after the stop";
    EXPECT_EQ(Feeling::Inst()->GetFeelingNum(), feeling);
}

// Starts a command, stops it (the Brain disabled, as a scene part would) after `frames`, checks what was
// put back; false once the command ended by itself before the stop.
template <typename Start, typename During>
bool StopAfter(platform::FrameDriver& game, int frames, Start start, During during) {
    // With `frames` at 0 no step runs at all, so `start` must have the command playing by the time
    // it returns. Otherwise the first call answers false and the caller's sweep ends with nothing
    // covered.
    start();
    int ran = 0;
    // The first two frames run whether or not a command is playing; after that the loop leaves as
    // soon as the command ends by itself.
    for (; ran < frames && (ran < 2 || Brain::Inst()->IsPlayingCommand()); ++ran) {
        during();
        game.Step();
    }
    // Leaves before the Brain is disabled, so a command that ran to its own end is not checked and
    // the game stays usable for what follows.
    if (!Brain::Inst()->IsPlayingCommand()) return false;
    // Read right before the stop: a bite or stroke that already counted is kept, and only a change
    // after the stop fails the check.
    const int stomach = Stomach::Inst()->GetStomachNum();
    const int feeling = Feeling::Inst()->GetFeelingNum();
    Brain::Inst()->SetEnabled(false);
    // `during` may have left the finger down, and nothing else lifts it once the loop is over.
    if (PlayerCamera* camera = PlayerCamera::Inst()) camera->IsTouching = false;
    // Exactly one frame is granted for the cleanup; anything put back later counts as a failure.
    game.Step();
    ExpectPutBack(stomach, feeling, "stopped after " + std::to_string(frames) + " frames");
    Brain::Inst()->SetEnabled(true);
    game.Step();
    // A failed check also ends the caller's sweep, so one fault is reported once and not again for
    // each later frame. HasFailure looks at the whole test, so an earlier failure ends a later
    // sweep after its first stop too.
    return !::testing::Test::HasFailure();
}

TEST(CommandLifetimes, AMealAndAStrokeStoppedAtEveryOneOfTheirFramesPutEverythingBack) {
    TempDir dir;
    auto game = ReturningPlayer(dir, 0);
    int meals = 0;
    // One game serves the whole sweep. Run k starts a fresh meal and stops it after k frames: k =
    // 0 stops it before any step, k = 45 after a second and a half. The sweep ends at the first k
    // the meal does not last for, so leftovers from one stop would also show up in the next run.
    for (int k = 0; StopAfter(
             *game, k, [] { FeedBtn::Inst()->TapFeedBtn(); }, [] {});
         ++k) {
        // The rabbit must stay hungry for every bite to be reached: each stop leaves it where it was.
        if (Stomach::Inst()->GetStomachNum() > 40) Stomach::Inst()->IncreaseStomachNum(-100);
        ++meals;
    }
    // At 30 frames a second, 300 stops reach ten seconds into the meal. The bound also catches a
    // sweep that ended early.
    EXPECT_GT(meals, 300) << "the whole meal was covered";

    int strokes = 0;
    for (int k = 0;; ++k) {
        // Declared inside the loop, so each run counts its frames from its own start.
        int frame = 0;
        // Stroked from its third second, the back button at its sixth.
        auto during = [&frame] {
            ++frame;
            // `during` runs before the step, so the first frame is 1. The finger is down from
            // frame 91 to 179 and up again when the back button is tapped at 180.
            if (PlayerCamera* camera = PlayerCamera::Inst()) camera->IsTouching = frame > 90 && frame < 180;
            if (frame == 180) CommandCanvas::Inst()->TapBackBtn();
        };
        if (!StopAfter(
                *game, k, [] { TouchBtn::Inst()->Tap(); }, during))
            break;
        // Lowers the feeling again once it passes 40, so that stroking in the later runs still has
        // something to raise.
        if (Feeling::Inst()->GetFeelingNum() > 40) Feeling::Inst()->IncreaseFeelingNum(-100);
        ++strokes;
    }
    // More than 180 means the run with k = 180 was stopped as well. That is the first run in which
    // the back button is tapped, so a stop while leaving is covered too.
    EXPECT_GT(strokes, 180);

    FeedBtn::Inst()->TapFeedBtn();
    game->Step(5);
    EXPECT_TRUE(Brain::Inst()->IsPlayingCommand()) << "and a new meal starts";
}

TEST(CommandLifetimes, APoliteStopOnAMealAtItsFirstWaitEndsItWithinOneFrameWithEverythingPutBack) {
    TempDir dir;
    auto game = ReturningPlayer(dir, 20);
    FeedBtn* feed = FeedBtn::Inst();
    // The test starts the command itself to get hold of its handle, without going through
    // TapFeedBtn, so it hands the carrot's template to Eat by hand.
    Brain::Inst()->GetObject().GetComponent<Eat>()->foodTemplate = feed->foodTemplate;
    platform::RoutineHandle meal = feed->StartRoutine(Brain::Inst()->NotifyCommand(CommandKey::Eat));
    // No frame has been stepped yet: starting the routine already runs it up to its first wait,
    // with the command playing and the header hidden.
    ASSERT_TRUE(Brain::Inst()->IsPlayingCommand());
    ASSERT_EQ(HeaderCanvas::Inst()->canvasGroup->Alpha(), 0.0f);
    meal.RequestStop();
    game->Step(1);
    ExpectPutBack(20, 50, "a polite stop");
    // What the player sees must be back after the first frame; the routine itself gets a second
    // one to finish.
    game->Step(1);
    EXPECT_FALSE(meal.IsRunning());
    FeedBtn::Inst()->TapFeedBtn();
    game->Step(5);
    EXPECT_TRUE(Brain::Inst()->IsPlayingCommand()) << "and a new meal starts";
}

TEST(CommandLifetimes, DisablingTheBrainDuringAMealPutsEverythingBackAndActsRunAgainOnReEnable) {
    TempDir dir;
    auto game = ReturningPlayer(dir, 20);
    FeedBtn::Inst()->TapFeedBtn();
    for (int i = 0; i < 30 * 10 && FoodCount() == 0; ++i) game->Step();
    game->Step(45);  // into the eating clip: camera locked, header hidden, carrot out
    ASSERT_EQ(FoodCount(), 1u);
    ASSERT_EQ(PlayerCamera::Inst()->cameraMode, CameraMode::disableControll);
    // Taken 45 frames after the carrot appeared, so the test holds whether or not a bite has
    // counted by then.
    const int stomachMidMeal = Stomach::Inst()->GetStomachNum();

    Brain::Inst()->SetEnabled(false);
    game->Step(30);
    EXPECT_FALSE(Brain::Inst()->IsPlayingCommand());
    EXPECT_EQ(FoodCount(), 0u) << "the carrot is taken away";
    EXPECT_EQ(PlayerCamera::Inst()->cameraMode, CameraMode::normal);
    EXPECT_EQ(HeaderCanvas::Inst()->canvasGroup->Alpha(), 1.0f);
    EXPECT_TRUE(BtnCanvas::Inst()->canvasGroup->interactable) << "the buttons answer again";
    EXPECT_EQ(Stomach::Inst()->GetStomachNum(), stomachMidMeal) << "nothing more is eaten";
    game->Step(90);  // the camera's way back to its default place
    EXPECT_LT(glm::distance(PlayerCamera::Inst()->GetTransform().Position(),
                            PlayerCamera::Inst()->defaultCameraPosition->GetTransform().Position()),
              1e-3f);

    Brain::Inst()->SetEnabled(true);
    // Checked before any step: enabling the Brain must itself restart the act loop, and exactly
    // once. A loop that survived the disabling would make this 2.
    EXPECT_EQ(LoopsOfTheBrain(), 1u);
    bool actPlayed = false;
    for (int i = 0; i < 30 * 20 && !actPlayed; ++i) {
        game->Step();
        actPlayed = Brain::Inst()->RunningAct() != nullptr;
    }
    EXPECT_TRUE(actPlayed);
    FeedBtn::Inst()->TapFeedBtn();
    game->Step(5);
    EXPECT_TRUE(Brain::Inst()->IsPlayingCommand()) << "and a new meal can start";
}

TEST(CommandLifetimes, StoppingAMealAfterABiteTakesItsCrumbsAwayWithTheCarrot) {
    TempDir dir;
    auto game = ReturningPlayer(dir, 20);
    FeedBtn::Inst()->TapFeedBtn();
    auto crumbs = [] {
        size_t n = 0;
        for (auto* p : platform::World::Current()->Scenes().FindComponents<platform::ParticleSystem>())
            n += p->GetObject().Name() == "CarrotCrumbs";
        return n;
    };
    // Waits up to 15 seconds and leaves on the first frame with crumbs, so the stop below comes
    // while the burst is fresh and could not have faded by itself.
    for (int i = 0; i < 30 * 15 && crumbs() == 0; ++i) game->Step();
    ASSERT_EQ(crumbs(), 1u) << "the first bite's crumbs are flying";
    ASSERT_EQ(FoodCount(), 1u);

    Brain::Inst()->SetEnabled(false);
    game->Step();
    EXPECT_EQ(crumbs(), 0u) << "gone with the meal, not left to fade on their own";
    EXPECT_EQ(FoodCount(), 0u);
}

TEST(CommandLifetimes, DestroyingTheOpeningsDialogMidMessageStopsTheOpeningAndFreesTheRabbit) {
    TempDir dir;  // a new game: the opening plays
    auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    for (int i = 0; i < 30 * 5 && !MessageDialog::TryInst(); ++i) game->Step();
    ASSERT_NE(MessageDialog::TryInst(), nullptr);
    game->Step(10);
    ASSERT_TRUE(Opening::Inst()->IsPlayingOpening);
    platform::Destroy(&MessageDialog::TryInst()->GetObject());
    game->Step(60);  // the opening's wait would have read the freed dialog here (ASan)
    EXPECT_FALSE(Opening::Inst()->IsPlayingOpening);
    EXPECT_EQ(NameInput::TryInst(), nullptr) << "the opening went no further";
    EXPECT_FALSE(Brain::Inst()->IsPlayingCommand()) << "the opening's wait let the rabbit go";
    // An opening that was cut short must not be recorded as completed.
    EXPECT_FALSE(PlayerPrefs::HasKey(PlayerPrefsKeys::openingIsCompleted));
}

TEST(CommandLifetimes, ThereIsOneActLoopWhenTheOpeningsCommandComesBeforeTheFirstLoop) {
    TempDir dir;  // the opening notifies its wait in its first frame, before the Brain's 0.5 s
    auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    for (int i = 0; i < 30 * 6; ++i) {
        game->Step();
        ASSERT_EQ(Brain::Inst()->RunningAct(), nullptr) << "no act plays during the opening, frame " << i;
        // The Brain's 0.5 s is 15 frames, so from frame 21 its first loop has had time to begin.
        // If the early command had caused a second act loop, the count would be 3.
        if (i > 20) {
            ASSERT_EQ(LoopsOfTheBrain(), 2u) << "the act loop and the command, frame " << i;
        }
    }
}

TEST(CommandLifetimes, TheRabbitDoesNotWalkToItsFoodAndTheCarrotLiesInFrontOfIt) {
    TempDir dir;
    auto game = ReturningPlayer(dir, 20);
    game->Step(20);
    const glm::vec3 start = Body::Inst()->GetTransform().Position();
    FeedBtn::Inst()->TapFeedBtn();
    float drift = 0.0f;
    glm::vec3 carrot(0.0f);
    for (int i = 0; i < 30 * 12; ++i) {
        game->Step();
        // Keeps the largest distance over all frames, so a walk there and back would show as well.
        drift = std::max(drift, glm::distance(Body::Inst()->GetTransform().Position(), start));
        auto foods = platform::World::Current()->Scenes().FindComponents<Food>();
        // Keeps the last place seen, since the carrot is gone once the meal has ended.
        if (!foods.empty()) carrot = foods.front()->GetTransform().Position();
    }
    EXPECT_LT(drift, 1e-4f) << "the pet turns on the spot and never walks";
    const platform::Transform& pet = Body::Inst()->GetTransform();
    glm::vec3 ahead = carrot - pet.Position();
    // Flattened, so the height difference between carrot and pet does not count. A dot product
    // above 0.99 then allows about 8 degrees to either side.
    ahead.y = 0.0f;
    EXPECT_GT(glm::dot(glm::normalize(ahead), pet.Forward()), 0.99f) << "in front of its mouth";
}

TEST(CommandLifetimes, AFoodSpotInsideARockIsNotReachableSoNothingIsPlacedOrEaten) {
    TempDir dir;
    auto game = ReturningPlayer(dir, 20);
    game->Step(20);
    // The biggest rock, and the camera the rabbit turns to before it eats.
    platform::Object* rock = nullptr;
    float biggest = 0.0f;
    for (auto* o : game->GetWorld().Scenes().FindComponents<platform::NavObstacle>()) {
        const platform::Object& object = o->GetObject();
        // rfind from position 0 matches only at the start of the name, so this keeps the obstacles
        // whose names begin with "Rock".
        if (object.Name().rfind("Rock", 0) != 0) continue;
        const glm::vec3 s = object.GetTransform().LossyScale();
        // Compares the footprint by world scale, parents included, and ignores the height. Of
        // equal rocks the last one found wins.
        if (s.x * s.z >= biggest) {
            biggest = s.x * s.z;
            rock = &o->GetObject();
        }
    }
    ASSERT_NE(rock, nullptr);
    glm::vec3 towardCamera = CameraGroundPosition() - rock->GetTransform().Position();
    towardCamera.y = 0.0f;
    towardCamera = glm::normalize(towardCamera);
    // The rabbit stands at the mesh's edge on the far side of the rock, facing it and the camera.
    std::optional<glm::vec3> edge;
    // Walks from the rock's centre away from the camera in steps of 0.01 and takes the first point
    // with mesh within 0.005. That is the closest the rabbit can stand with the rock between it
    // and the camera.
    for (float t = 0.0f; t < 1.0f && !edge; t += 0.01f) {
        const glm::vec3 p = rock->GetTransform().Position() - towardCamera * t;
        if (auto on = platform::NavMesh::SamplePosition(p, 0.005f)) edge = *on;
    }
    ASSERT_TRUE(edge.has_value());
    Body::Inst()->Teleport(*edge);
    const glm::vec3 spot = *edge + towardCamera * 0.137f;
    // Without this the test could pass for the wrong reason: a rock too small to cover the spot
    // would leave it reachable.
    ASSERT_FALSE(platform::NavMesh::SamplePosition(spot, 0.01f).has_value()) << "the spot is off the mesh";

    FeedBtn::Inst()->TapFeedBtn();
    int placed = 0;
    for (int i = 0; i < 30 * 12; ++i) {
        game->Step();
        // The maximum over all frames also catches a carrot that was placed only briefly and taken
        // away again.
        placed = std::max(placed, static_cast<int>(FoodCount()));
    }
    EXPECT_EQ(placed, 0);
    EXPECT_EQ(Stomach::Inst()->GetStomachNum(), 20);
    EXPECT_FALSE(Brain::Inst()->IsPlayingCommand());
    EXPECT_TRUE(BtnCanvas::Inst()->canvasGroup->interactable);
}

}  // namespace
}  // namespace quill
