// The garden's buttons to the mini-games through the headless garden: piece points flying into the puzzle
// button and its bounce, the three-match button's icons and re-check, and the entry dialog's states,
// count-down and free play.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "events/count_down_text.h"
#include "events/entry_points/puzzle_scene_btn.h"
#include "events/entry_points/three_match_btn.h"
#include "events/entry_points/three_match_event_dialog.h"
#include "events/event_status.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "platform/app/automation.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/sdk/advertising.h"
#include "platform/time/date_time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "progression/puzzle_point.h"
#include "services/version_check_loading.h"
#include "test_support.h"

namespace quill {
namespace {

using Status = EventStatus::Status;
using quill::testing::ReturningPlayerGarden;
using quill::testing::TempDir;

struct Garden {
    TempDir dir;
    std::unique_ptr<platform::FrameDriver> game = ReturningPlayerGarden(dir, 100, 100);
    platform::GameScriptTarget script{*game, nullptr};

    Garden() {
        // The loading cover over the start takes taps until it has faded.
        for (int i = 0; i < 10 * 30 && VersionCheckLoading::TryInst(); ++i) game->Step(1);
    }

    platform::World& World() { return game->GetWorld(); }
    platform::DateTime Now() { return platform::DateTime::Now(World().Clock()); }
    std::string SceneName() { return World().Scenes().ActiveScene()->Name(); }
    ThreeMatchBtn& MatchBtn() { return *ThreeMatchBtn::Inst(); }
    ThreeMatchEventDialog* OpenDialog() {
        EXPECT_TRUE(script.TapObject("ThreeMatchBtn"));
        game->Step(1);
        return MatchBtn().threeMatchEventDialog.Get();
    }
    int AdvertsShown() {
        return static_cast<platform::StandInAdvertising&>(World().Get<platform::AdvertisingSdk>())
            .ShowCount();
    }
};

bool Active(const platform::Object* o) {
    return o && o->ActiveInHierarchy();
}
bool Active(const platform::Component* c) {
    return c && c->GetObject().ActiveInHierarchy();
}
template <typename T>
bool Active(const platform::Ref<T>& r) {
    return Active(r.Get());
}

TEST(FormatCountDown, ShowsMinutesAndSecondsOfTheWholeSecondsAndDropsHours) {
    const std::pair<double, const char*> cases[] = {{0.0, "00:00"},    {0.99, "00:00"},   {59.9, "00:59"},
                                                    {3599.0, "59:59"}, {3600.0, "00:00"}, {7205.4, "00:05"},
                                                    {-0.5, "00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatCountDown(seconds), text) << seconds;
}

TEST(PuzzleSceneBtn, HandedOutPointsAreStoredThenFlyInAndTheButtonBouncesUntilTapped) {
    Garden g;
    PuzzleSceneBtn& button = *PuzzleSceneBtn::Inst();
    PlayerPrefs::SetInt(PlayerPrefsKeys::myPiecePoint, 28);
    g.game->StepSeconds(1.0);
    ProvidePuzzlePoint(5);
    // Stored before anything flies, uncapped.
    EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::myPiecePoint), 33);
    EXPECT_FALSE(button.IsBouncing());
    // The flights take at most 1.5 s; then the bounce: up by 0.15 over 1.5 s, again and again.
    g.game->StepSeconds(1.6);
    ASSERT_TRUE(button.IsBouncing());
    float largest = 1.0f;
    for (int i = 0; i < 90; ++i) {
        g.game->Step(1);
        const float scale = button.GetTransform().LocalScale().x;
        EXPECT_GE(scale, 1.0f - 1e-4f);
        EXPECT_LE(scale, 1.15f + 1e-4f);
        largest = std::max(largest, scale);
    }
    EXPECT_GT(largest, 1.14f);
    EXPECT_TRUE(button.IsBouncing());
    // A tap puts it back to its size before the puzzle opens at the end of the frame.
    button.btn->Click();
    EXPECT_FALSE(button.IsBouncing());
    EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, 1.0f);
    g.game->Step(2);
    EXPECT_EQ(g.SceneName(), "Puzzle");
}

TEST(ThreeMatchBtn, TheIconsFollowTheStateAndAreReadAgainOnlyWhileWaiting) {
    Garden g;
    ThreeMatchBtn& button = g.MatchBtn();
    // First launch: a free play, neither icon.
    EXPECT_EQ(button.currentStatus, Status::NormalPlay);
    EXPECT_FALSE(Active(button.clockIcon));
    EXPECT_FALSE(Active(button.adIcon));
    // After a free play the next one needs an advert; the button sees it on its next read, not by itself.
    EventStatus::DateTimeOfLastThreeMatchEvent(g.Now());
    g.game->StepSeconds(10.0);
    EXPECT_EQ(button.currentStatus, Status::NormalPlay);
    g.game->Background(1.0);
    EXPECT_EQ(button.currentStatus, Status::AdPlay);
    EXPECT_TRUE(Active(button.adIcon));
    EXPECT_FALSE(Active(button.clockIcon));
    // An advert time ahead of the clock (the clock was set back): the clock shows, and the button looks
    // again every 3 s until that time has passed.
    EventStatus::DateTimeOfLastAdsThreeMatchEvent(g.Now().AddSeconds(5.0));
    button.UpdateBtnIcon();
    EXPECT_EQ(button.currentStatus, Status::Interval);
    EXPECT_TRUE(Active(button.clockIcon));
    EXPECT_FALSE(Active(button.adIcon));
    g.game->StepSeconds(4.0);
    EXPECT_EQ(button.currentStatus, Status::Interval);
    g.game->StepSeconds(3.1);
    EXPECT_EQ(button.currentStatus, Status::AdPlay);
    EXPECT_TRUE(Active(button.adIcon));
    EXPECT_FALSE(Active(button.clockIcon));
}

TEST(ThreeMatchEventDialog, OffersWhatTheStateAllows) {
    struct Case {
        const char* name;
        double freePlaySecondsAgo, advertSecondsAgo;
        bool play, ads, timer;
    };
    for (const Case& c : {Case{"free play due", 13 * 3600.0, 3 * 86400.0, true, false, false},
                          Case{"played an hour ago", 3600.0, 3 * 86400.0, false, true, false},
                          Case{"advert time ahead of the clock", 3600.0, -90.0, false, false, true}}) {
        SCOPED_TRACE(c.name);
        Garden g;
        EventStatus::DateTimeOfLastThreeMatchEvent(g.Now().AddSeconds(-c.freePlaySecondsAgo));
        EventStatus::DateTimeOfLastAdsThreeMatchEvent(g.Now().AddSeconds(-c.advertSecondsAgo));
        ThreeMatchEventDialog* dialog = g.OpenDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Active(dialog->playBtn), c.play);
        EXPECT_EQ(Active(dialog->adsPlayBtn), c.ads);
        EXPECT_EQ(Active(dialog->timerComponent), c.timer);
        EXPECT_EQ(dialog->isPlayingCountDown, c.timer);
        // The back button closes it; nothing else changed.
        ASSERT_TRUE(g.script.TapObject("backBtn"));
        g.game->Step(1);
        EXPECT_FALSE(g.MatchBtn().threeMatchEventDialog);
        EXPECT_EQ(g.SceneName(), "Garden");
        EXPECT_EQ(g.AdvertsShown(), 0);
    }
}

TEST(ThreeMatchEventDialog, TheCountDownShowsMinutesAndSecondsThenOffersTheAdvert) {
    Garden g;
    EventStatus::DateTimeOfLastThreeMatchEvent(g.Now());
    EventStatus::DateTimeOfLastAdsThreeMatchEvent(g.Now().AddSeconds(90.0));
    ThreeMatchEventDialog* dialog = g.OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isPlayingCountDown);
    // From a whole number of seconds, as the dialog starts it.
    dialog->StopAllRoutines();
    dialog->StartRoutine(dialog->PlayingCountDown(90));
    EXPECT_EQ(dialog->countDownText->text, "01:30");
    g.game->Step(1);
    EXPECT_EQ(dialog->countDownText->text, "01:29");
    g.game->StepSeconds(30.0);
    EXPECT_EQ(dialog->countDownText->text, "00:59");
    g.game->StepSeconds(59.0);
    EXPECT_EQ(dialog->countDownText->text, "00:00");
    EXPECT_TRUE(Active(dialog->timerComponent));
    g.game->StepSeconds(1.0);
    EXPECT_FALSE(dialog->isPlayingCountDown);
    EXPECT_FALSE(Active(dialog->timerComponent));
    EXPECT_TRUE(Active(dialog->adsPlayBtn));
    EXPECT_FALSE(Active(dialog->playBtn));
    EXPECT_EQ(g.AdvertsShown(), 0);
}

TEST(ThreeMatchEventDialog, AFreePlayIsStoredAndOpensTheGameAfterWhichOnlyTheAdvertIsOffered) {
    Garden g;
    ThreeMatchEventDialog* dialog = g.OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Active(dialog->playBtn));
    const int64_t before = g.Now().SecondsSinceUnixEpoch();
    ASSERT_TRUE(g.script.TapObject("playBtn"));
    g.game->Step(2);
    EXPECT_EQ(g.SceneName(), "ThreeMatch");
    EXPECT_NEAR(
        static_cast<double>(EventStatus::DateTimeOfLastThreeMatchEvent().SecondsSinceUnixEpoch() - before),
        0.0, 1.0);
    EXPECT_EQ(EventStatus::GetThreeMatchEventStatus(), Status::AdPlay);
    EXPECT_EQ(g.AdvertsShown(), 0);
}

}  // namespace
}  // namespace quill
