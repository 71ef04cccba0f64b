// Feeding and stroking through the headless garden with the real rabbit: stats, love points, the carrot and
// how the meal is staged (where it lies, its crumbs, the close-up), the camera and the back button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "foundation/player_prefs_keys.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/command_canvas.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/player_camera.h"
#include "pet/behaviour/brain.h"
#include "pet/behaviour/care_commands.h"
#include "pet/behaviour/care_events.h"
#include "pet/body/body.h"
#include "pet/condition/feeling.h"
#include "pet/condition/food.h"
#include "pet/condition/size.h"
#include "pet/condition/stomach.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/audio_mixer.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/particles.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/panel_group.h"
#include "progression/love_point.h"
#include "services/event_log.h"
#include "test_support.h"

namespace quill {
namespace {

using testing::TempDir;
using testing::TestClockStart;

std::unique_ptr<platform::FrameDriver> Garden(const TempDir& dir, int stomach, int feeling) {
    return testing::ReturningPlayerGarden(dir, stomach, feeling);
}

std::string CarrotShown() {
    auto foods = platform::World::Current()->Scenes().FindComponents<Food>();
    if (foods.empty() || !foods.front()->currentVolume) return "";
    return foods.front()->currentVolume->Name();
}

struct FeedRun {
    int stomach = 0;
    int love = 0;
    std::vector<std::string> carrots;  // the volumes shown, in order
    int feedingEvents = 0;             // read before the game's world, which keeps the log, is gone
    int begun = 0;
    std::vector<CareResult> ended;
};

FeedRun Feed(int stomachBefore) {
    TempDir dir;
    auto game = Garden(dir, stomachBefore, 50);
    const int loveBefore = LovePoint::Inst()->GetLovePointNum();
    FeedRun run;
    // The run outlives the game's world.
    auto& events = game->GetWorld().Get<CareEvents>();
    events.FeedingBegun.AddUnowned([&run] { ++run.begun; });
    events.FeedingEnded.AddUnowned([&run](const CareResult& r) { run.ended.push_back(r); });
    FeedBtn::Inst()->TapFeedBtn();
    for (int i = 0; i < 30 * 40 && (Brain::Inst()->IsPlayingCommand() || i < 5); ++i) {
        game->Step();
        const std::string shown = CarrotShown();
        if (!shown.empty() && (run.carrots.empty() || run.carrots.back() != shown))
            run.carrots.push_back(shown);
    }
    EXPECT_FALSE(Brain::Inst()->IsPlayingCommand()) << "the meal ends";
    run.stomach = Stomach::Inst()->GetStomachNum();
    run.love = LovePoint::Inst()->GetLovePointNum() - loveBefore;
    EXPECT_TRUE(CarrotShown().empty()) << "the carrot is gone when the meal ends";
    EXPECT_EQ(PlayerCamera::Inst()->cameraMode, CameraMode::normal);
    EXPECT_EQ(HeaderCanvas::Inst()->canvasGroup->Alpha(), 1.0f);
    EXPECT_TRUE(BtnCanvas::Inst()->canvasGroup->interactable);
    run.feedingEvents = EventLog::Count(EventLog::Entry::Kind::Analytics, "feeding");
    return run;
}

TEST(Feeding, FillsTheStomachBiteByBiteAndPaysWhatItAdded) {
    struct Case {
        int before, after, love;
        std::vector<std::string> carrots;
    } cases[] = {
        {95, 100, 5, {"Carrot_Big", "Carrot_Middle"}},
        {60, 100, 40, {"Carrot_Big", "Carrot_Middle", "Carrot_Small"}},
        {20, 70, 50, {"Carrot_Big", "Carrot_Middle", "Carrot_Small"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        EventLog::Clear();
        FeedRun run = Feed(c.before);
        EXPECT_EQ(run.stomach, c.after);
        EXPECT_EQ(run.love, c.love);
        EXPECT_EQ(run.carrots, c.carrots);
        EXPECT_EQ(run.feedingEvents, 1);
        EXPECT_EQ(run.begun, 1);
        ASSERT_EQ(run.ended.size(), 1u);
        EXPECT_TRUE(run.ended[0].completed);
        EXPECT_EQ(run.ended[0].gained, c.after - c.before);
        EXPECT_EQ(run.ended[0].lovePoints, c.love);
    }
}

TEST(Feeding, AFullRabbitOnlyLooksAtTheCarrot) {
    EventLog::Clear();
    FeedRun run = Feed(100);
    EXPECT_EQ(run.stomach, 100);
    EXPECT_EQ(run.love, 0);
    EXPECT_EQ(run.carrots, (std::vector<std::string>{"Carrot_Big"}));
    EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "feeding"), 0);
    ASSERT_EQ(run.ended.size(), 1u);
    EXPECT_FALSE(run.ended[0].completed) << "the meal ended before eating";
    EXPECT_EQ(run.ended[0].gained, 0);
}

TEST(Feeding, ASecondTapWhileEatingDoesNothing) {
    TempDir dir;
    auto game = Garden(dir, 20, 50);
    FeedBtn::Inst()->TapFeedBtn();
    game->StepSeconds(3);
    EXPECT_FALSE(BtnCanvas::Inst()->canvasGroup->interactable)
        << "the bar takes no taps while the rabbit eats";
    Command* eating = Brain::Inst()->SelectedCommand();
    TouchBtn::Inst()->Tap();
    game->Step(2);
    EXPECT_EQ(Brain::Inst()->SelectedCommand(), eating);
}

// A meal watched frame by frame as the player sees it: where the carrot lies, where its tip points, what the
// close camera shows and what became of the crumbs.
struct MealWatch {
    float ground = 0.0f;                               // the rabbit's ground height
    float scale = 0.0f;                                // the rabbit's model scale
    float lowestCarrot = 1e9f, highestLowest = -1e9f;  // over the frames, the carrot's lowest point
    float worstTipAngle = 0.0f;                        // degrees between the tip's and the mouth's direction
    int eatingFrames = 0;                              // frames of the eating clip with the carrot shown
    float worstFraming = 1e9f;                         // least room, in screen fractions, of face or carrot
    float smallestSpan = 1e9f;                         // head to carrot on screen, in screen heights
    int carrotFrames = 0;
    int crumbBursts = 0;   // frames in which new crumbs popped
    int crumbsAtRest = 0;  // most crumbs lying still at one time
    float lowestCrumb = 1e9f;
    bool crumbsLeft = true;  // after the meal
    // At each bite that takes a piece of the carrot: from the mouth to the nearest point of the carrot's
    // root, in the rabbit's model units (metres / scale).
    std::vector<float> biteGaps;
};

// The world positions of the carrot's points that wear `material` ("Carrot" the root, "CarrotLeaf" the
// greens).
std::vector<glm::vec3> CarrotPoints(const platform::Object& food, const char* material) {
    std::vector<glm::vec3> points;
    for (auto* r : food.GetComponentsInChildren<platform::MeshRenderer>()) {
        if (!r->mesh || !r->material || r->material->name != material) continue;
        const glm::mat4 m = r->GetTransform().LocalToWorldMatrix();
        for (const glm::vec3& p : r->mesh->Outline().positions) points.emplace_back(m * glm::vec4(p, 1.0f));
    }
    return points;
}

std::vector<platform::ParticleSystem*> Crumbs() {
    std::vector<platform::ParticleSystem*> found;
    for (auto* p : platform::World::Current()->Scenes().FindComponents<platform::ParticleSystem>()) {
        if (p->GetObject().Name() == "CarrotCrumbs") found.push_back(p);
    }
    return found;
}

// How far inside the screen a point is, as the least fraction of width or height to an edge (negative:
// outside, or behind the camera).
float RoomOnScreen(const glm::vec3& world) {
    const auto& display = platform::World::Current()->Display();
    const glm::vec2 size(float(display.windowWidth), float(display.windowHeight));
    const glm::vec3 p = PlayerCamera::Inst()->myCamera->WorldToScreenPoint(world, size);
    if (p.z <= 0.0f) return -1.0f;
    return std::min({p.x / size.x, 1.0f - p.x / size.x, p.y / size.y, 1.0f - p.y / size.y});
}

MealWatch WatchMeal(int64_t ageSeconds) {
    TempDir dir;
    auto game = testing::ReturningPlayerGarden(dir, 20, 50, ageSeconds);
    platform::Object& pet = Body::Inst()->GetObject();
    const platform::Object* head = pet.FindChild("Head");
    const platform::Object* mouth = pet.FindChild("Mouth");
    auto* clips = pet.GetComponent<platform::ClipPlayer>();
    EXPECT_TRUE(head && mouth && clips);
    MealWatch w;
    w.ground = pet.GetTransform().Position().y;
    w.scale = Size::Inst()->GetScaleNum();
    FeedBtn::Inst()->TapFeedBtn();
    size_t crumbsBefore = 0;
    int stomachBefore = Stomach::Inst()->GetStomachNum();
    for (int i = 0; i < 30 * 40 && (Brain::Inst()->IsPlayingCommand() || i < 5); ++i) {
        game->Step();
        size_t crumbs = 0, resting = 0;
        for (auto* c : Crumbs()) {
            for (const auto& p : c->Particles()) {
                w.lowestCrumb = std::min(w.lowestCrumb, p.position.y);
                resting += p.velocity == glm::vec3(0.0f);
            }
            crumbs += c->Particles().size();
        }
        w.crumbBursts += crumbs > crumbsBefore;
        w.crumbsAtRest = std::max(w.crumbsAtRest, int(resting));
        crumbsBefore = crumbs;

        auto foods = game->GetWorld().Scenes().FindComponents<Food>();
        if (foods.empty() || !head || !mouth || !clips) continue;
        const platform::Object& food = foods.front()->GetObject();
        const std::vector<glm::vec3> root = CarrotPoints(food, "Carrot"),
                                     leaves = CarrotPoints(food, "CarrotLeaf");
        if (root.empty() || leaves.empty()) continue;
        ++w.carrotFrames;
        if (const int stomach = Stomach::Inst()->GetStomachNum(); stomach != stomachBefore) {
            stomachBefore = stomach;
            float gap = 1e9f;
            for (const glm::vec3& p : root)
                gap = std::min(gap, glm::distance(p, mouth->GetTransform().Position()));
            w.biteGaps.push_back(gap / w.scale);
        }
        float lowest = 1e9f;
        for (const auto* points : {&root, &leaves}) {
            for (const glm::vec3& p : *points) lowest = std::min(lowest, p.y);
        }
        w.lowestCarrot = std::min(w.lowestCarrot, lowest);
        w.highestLowest = std::max(w.highestLowest, lowest);

        // The tip: the root's point furthest from its leaves, seen from the leaves like the mouth.
        glm::vec3 crown(0.0f);
        for (const glm::vec3& p : leaves) crown += p / float(leaves.size());
        glm::vec3 tip = root.front();
        for (const glm::vec3& p : root) {
            if (glm::distance(p, crown) > glm::distance(tip, crown)) tip = p;
        }
        const platform::AnimationClip* clip = clips->CurrentClip();
        if (clip && clip->name == "Sitting_Eating_01") {
            const glm::vec3 mouthAt = mouth->GetTransform().Position();
            const glm::vec2 toTip(tip.x - crown.x, tip.z - crown.z),
                toMouth(mouthAt.x - crown.x, mouthAt.z - crown.z);
            const float angle = glm::degrees(
                std::acos(std::clamp(glm::dot(glm::normalize(toTip), glm::normalize(toMouth)), -1.0f, 1.0f)));
            w.worstTipAngle = std::max(w.worstTipAngle, angle);
            ++w.eatingFrames;
        }

        // From when the camera has arrived: the face and the carrot both well inside the picture.
        if (!PlayerCamera::Inst()->cameraIsControlledByOutside) {
            const glm::vec3 centre = food.GetTransform().Position();
            w.worstFraming =
                std::min({w.worstFraming, RoomOnScreen(centre), RoomOnScreen(head->GetTransform().Position()),
                          RoomOnScreen(mouth->GetTransform().Position())});
            const auto& display = game->GetWorld().Display();
            const glm::vec2 size(float(display.windowWidth), float(display.windowHeight));
            const glm::vec3 a = PlayerCamera::Inst()->myCamera->WorldToScreenPoint(centre, size);
            const glm::vec3 b =
                PlayerCamera::Inst()->myCamera->WorldToScreenPoint(head->GetTransform().Position(), size);
            w.smallestSpan = std::min(w.smallestSpan, glm::distance(glm::vec2(a), glm::vec2(b)) / size.y);
        }
    }
    EXPECT_FALSE(Brain::Inst()->IsPlayingCommand()) << "the meal ends";
    w.crumbsLeft = !Crumbs().empty();
    return w;
}

constexpr int64_t Day = 86400;

TEST(Feeding, TheCarrotRestsOnTheGroundWithItsTipTowardTheMouth) {
    for (int64_t days : {0, 90}) {
        SCOPED_TRACE(days);
        const MealWatch w = WatchMeal(days * Day);
        ASSERT_GT(w.carrotFrames, 0);
        // Within a millimetre of a 30 cm rabbit: neither floating nor sunk, in every volume.
        EXPECT_NEAR(w.lowestCarrot, w.ground, 0.001f * w.scale);
        EXPECT_NEAR(w.highestLowest, w.ground, 0.001f * w.scale);
        ASSERT_GT(w.eatingFrames, 30 * 3);
        EXPECT_LT(w.worstTipAngle, 12.0f) << "the tip points at the mouth while the rabbit eats";
    }
}

// The mouth is at the carrot when a bite takes a piece of it, for a baby and an adult alike.
TEST(Feeding, TheMouthReachesTheCarrotAtEachBite) {
    for (int64_t days : {0, 30, 90}) {
        SCOPED_TRACE(days);
        const MealWatch w = WatchMeal(days * Day);
        ASSERT_EQ(w.biteGaps.size(), 2u) << "two bites of the carrot before the last mouthful";
        for (float gap : w.biteGaps) EXPECT_LT(gap, 0.012f);
    }
}

TEST(Feeding, TheMealsCloseUpShowsTheFaceAndTheCarrotTogether) {
    for (int64_t days : {0, 90}) {
        SCOPED_TRACE(days);
        const MealWatch w = WatchMeal(days * Day);
        ASSERT_GT(w.carrotFrames, 0);
        EXPECT_GT(w.worstFraming, 0.08f) << "head, mouth and carrot stay clear of the screen's edges";
        // The head stoops right down to the carrot at each bite, so the span is least then.
        EXPECT_GT(w.smallestSpan, 0.09f) << "close enough that the rabbit is not lost in the lawn";
    }
}

TEST(Feeding, EachBiteScattersCrumbsThatFallToTheGroundAndAreGoneWhenTheMealEnds) {
    const MealWatch w = WatchMeal(0);
    EXPECT_EQ(w.crumbBursts, 3) << "one burst for each of the three bites";
    EXPECT_GT(w.crumbsAtRest, 0) << "crumbs come to rest on the ground";
    EXPECT_GT(w.lowestCrumb, w.ground) << "none sinks into it";
    EXPECT_FALSE(w.crumbsLeft);
}

// How often the effect was asked of the mixer (on the effect voices, not the two background layers).
int EffectPlays(const std::string& clip) {
    int n = 0;
    for (const auto& play : platform::AudioMixer::Get().RecentPlays())
        n += play.clip == clip && play.reservedChannel < 0;
    return n;
}

TEST(Stroking, FiveSecondsOfStrokingRaiseTheFeelingTwiceAndPlayTheLoveSoundOnce) {
    TempDir dir;
    auto game = Garden(dir, 50, 20);
    EventLog::Clear();
    platform::AudioMixer::Get().ClearRecentPlays();
    const int loveBefore = LovePoint::Inst()->GetLovePointNum();
    TouchBtn::Inst()->Tap();
    PlayerCamera* camera = PlayerCamera::Inst();
    for (int i = 0; i < 30 * 10 && camera->cameraMode != CameraMode::touch; ++i) game->Step();
    ASSERT_EQ(camera->cameraMode, CameraMode::touch) << "stroke mode began";
    // A finger held on the rabbit: the camera reports it each frame it sees it.
    for (int i = 0; i < 150; ++i) {
        camera->IsTouching = true;
        game->Step();
    }
    camera->IsTouching = false;
    game->Step();
    EXPECT_EQ(Feeling::Inst()->GetFeelingNum(), 80);
    EXPECT_EQ(EffectPlays("Love"), 1);
    CommandCanvas::Inst()->TapBackBtn();
    game->StepSeconds(5);
    EXPECT_FALSE(Brain::Inst()->IsPlayingCommand());
    EXPECT_EQ(LovePoint::Inst()->GetLovePointNum() - loveBefore, 60);
    EXPECT_EQ(camera->cameraMode, CameraMode::normal);
    EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "touching"), 1);
}

TEST(Stroking, LeavingWithoutStrokingGivesNoLovePoints) {
    TempDir dir;
    auto game = Garden(dir, 50, 50);
    const int loveBefore = LovePoint::Inst()->GetLovePointNum();
    TouchBtn::Inst()->Tap();
    for (int i = 0; i < 30 * 10 && PlayerCamera::Inst()->cameraMode != CameraMode::touch; ++i) game->Step();
    game->StepSeconds(1);
    CommandCanvas::Inst()->TapBackBtn();
    game->StepSeconds(4);
    EXPECT_FALSE(Brain::Inst()->IsPlayingCommand());
    EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), loveBefore);
    EXPECT_EQ(Feeling::Inst()->GetFeelingNum(), 50);
}

}  // namespace
}  // namespace quill
