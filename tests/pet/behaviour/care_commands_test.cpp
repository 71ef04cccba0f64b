// Feeding and stroking through the headless garden with the real rabbit: stats, love points, the carrot,
// the camera and the back button.
#include <gtest/gtest.h>

#include "foundation/player_prefs_keys.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/command_canvas.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/player_camera.h"
#include "pet/behaviour/brain.h"
#include "pet/behaviour/care_commands.h"
#include "pet/condition/feeling.h"
#include "pet/condition/food.h"
#include "pet/condition/stomach.h"
#include "platform/audio/audio_mixer.h"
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
};

FeedRun Feed(int stomachBefore) {
    TempDir dir;
    auto game = Garden(dir, stomachBefore, 50);
    const int loveBefore = LovePoint::Inst()->GetLovePointNum();
    FeedBtn::Inst()->TapFeedBtn();
    FeedRun run;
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
    }
}

TEST(Feeding, AFullRabbitOnlyLooksAtTheCarrot) {
    EventLog::Clear();
    FeedRun run = Feed(100);
    EXPECT_EQ(run.stomach, 100);
    EXPECT_EQ(run.love, 0);
    EXPECT_EQ(run.carrots, (std::vector<std::string>{"Carrot_Big"}));
    EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "feeding"), 0);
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
