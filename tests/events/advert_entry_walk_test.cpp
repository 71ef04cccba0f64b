// A walk through every advert the garden and the three-match game can ask for (the three-match entry
// dialog, the score dialog's replay and the cleaning's interstitial), each with every way a request can
// end: watched, failed to load, failed to show, offline. After each the game must have recovered: the
// dialog closed or open for another try, the button in its right state, nothing paid twice or lost, and no
// advert shown that the player did not ask for.
#include <gtest/gtest.h>

#include <string>

#include "events/entry_points/three_match_btn.h"
#include "events/entry_points/three_match_event_dialog.h"
#include "events/event_status.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/scene_changer.h"
#include "garden_ui/error_dialog.h"
#include "garden_ui/spinner_canvas.h"
#include "minigames/threematch/guide_panel.h"
#include "minigames/threematch/score_dialog.h"
#include "minigames/threematch/score_dialog_replay_btn.h"
#include "minigames/threematch/score_manager.h"
#include "pet/condition/cleaning_event.h"
#include "platform/app/automation.h"
#include "platform/device/reachability.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/sdk/advertising.h"
#include "platform/sdk/stand_in_advert_card.h"
#include "platform/store/settings_store.h"
#include "platform/time/date_time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "progression/item_manager.h"
#include "progression/love_point.h"
#include "services/event_log.h"
#include "services/interstitial_ad_loader.h"
#include "services/rewarded_ad_loader.h"
#include "test_support.h"

namespace quill {
namespace {

using Fail = platform::StandInAdSettings::Fail;
using Status = EventStatus::Status;
using quill::testing::GameOptions;
using quill::testing::MakeGame;
using quill::testing::TempDir;
using quill::testing::TestClockStart;

struct Ending {
    Fail fail;
    const char* code;  // the result's name, as the analytics events carry it
};
constexpr Ending Endings[] = {{Fail::None, "Succeeded"},
                              {Fail::Load, "FailedToLoad"},
                              {Fail::Show, "FailedToShow"},
                              {Fail::Offline, "NoInternet"}};

// A returning player's garden `awaySeconds` after the last play, its adverts ending as `fail` says from the
// start (a failing load leaves the slots empty), the advertising SDK started.
struct Walk {
    TempDir dir;
    std::unique_ptr<platform::FrameDriver> game;
    std::unique_ptr<platform::GameScriptTarget> script;

    explicit Walk(Fail fail, int64_t awaySeconds = 0) {
        {
            platform::SettingsStore store(dir.Path(), TestClockStart);
            store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
            store.SetInt(PlayerPrefsKeys::stomach, 100);
            store.SetInt(PlayerPrefsKeys::feeling, 100);
            store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart - awaySeconds);
            store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, TestClockStart - awaySeconds);
            EXPECT_TRUE(store.Save());
        }
        game = MakeGame(GameOptions(dir.Path()));
        EXPECT_TRUE(game->Start("Garden"));
        script = std::make_unique<platform::GameScriptTarget>(*game, nullptr);
        EndWith(fail);
        game->StepSeconds(4.0);
    }

    platform::World& World() { return game->GetWorld(); }
    platform::StandInAdvertising& Sdk() {
        return static_cast<platform::StandInAdvertising&>(World().Get<platform::AdvertisingSdk>());
    }
    platform::DateTime Now() { return platform::DateTime::Now(World().Clock()); }
    std::string SceneName() { return World().Scenes().ActiveScene()->Name(); }

    void EndWith(Fail fail) {
        World().Get<platform::Reachability>().Override(
            fail == Fail::Offline ? platform::NetworkReachability::NotReachable
                                  : platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        Sdk().settings.fail = fail == Fail::Offline ? Fail::None : fail;
    }
    // Long enough for any ending: the 4 s wait of a failed load, or a card shown (after that wait when the
    // slot was empty) and closed as a player does once its close button comes.
    void AwaitAnswer(Fail fail) {
        if (fail != Fail::None) {
            game->StepSeconds(4.5);
            return;
        }
        bool seen = false;
        for (int frame = 0; frame < 15 * 30; ++frame) {
            platform::Object* close =
                World().Scenes().FindObject(platform::StandInAdvertCard::CloseButtonName);
            if (close && close->ActiveInHierarchy()) {
                seen = true;
                close->GetComponent<platform::Button>()->Click();
            } else if (seen && !close) {
                break;
            }
            game->Step(1);
        }
        EXPECT_TRUE(seen) << "the advert card came and was closed";
        game->Step(2);
    }
    bool SpinnerShown() {
        SpinnerCanvas* spinner = SpinnerCanvas::TryInst();
        return spinner && spinner->IsShowing();
    }
    bool ErrorDialogUnder(const platform::Object& parent) {
        for (const auto& child : parent.Children()) {
            if (child->GetComponent<ErrorDialog>() && !child->IsDestroyed()) return true;
        }
        return false;
    }
    static int Logged(const std::string& name) {
        return EventLog::Count(EventLog::Entry::Kind::Analytics, name);
    }
};

TEST(AdvertEntryWalk, TheThreeMatchAdvertEndsEachWayAndTheDialogRecovers) {
    for (const Ending& ending : Endings) {
        SCOPED_TRACE(ending.code);
        Walk w(ending.fail);
        // A free play an hour ago: the next needs an advert.
        EventStatus::DateTimeOfLastThreeMatchEvent(w.Now().AddSeconds(-3600.0));
        ThreeMatchBtn::Inst()->UpdateBtnIcon();
        ASSERT_TRUE(ThreeMatchBtn::Inst()->adIcon->GetObject().ActiveInHierarchy());
        EXPECT_EQ(w.Sdk().ShowCount(), 0) << "nothing is shown before the player asks";
        w.EndWith(ending.fail);
        ASSERT_TRUE(w.script->TapObject("ThreeMatchBtn"));
        w.game->Step(1);
        const platform::Ref<ThreeMatchEventDialog> dialog = ThreeMatchBtn::Inst()->threeMatchEventDialog;
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(dialog->adsPlayBtn->GetObject().ActiveInHierarchy());
        ASSERT_TRUE(w.script->TapObject("adsPlayBtn"));
        // The spinner covers the wait for a late load.
        if (ending.fail == Fail::Load) {
            EXPECT_TRUE(w.SpinnerShown());
        }
        // A second tap lands on the spinner or the error dialog: nothing more is asked for.
        w.script->TapObject("adsPlayBtn");
        w.AwaitAnswer(ending.fail);
        const std::string failed = std::string(ending.code) + "_ads_three_match_reward_ad";
        if (ending.fail == Fail::None) {
            EXPECT_EQ(w.SceneName(), "ThreeMatch");
            EXPECT_EQ(Walk::Logged("ads_three_match_reward_ad"), 1);
            EXPECT_EQ(w.Sdk().ShowCount(), 1);
            EXPECT_TRUE(PlayerPrefs::HasKey(PlayerPrefsKeys::dateTimeOfLastAdsThreeMatchEvent));
            continue;
        }
        // Failed: the dialog stays with the error over it; nothing stored, no scene change, no spinner.
        EXPECT_EQ(w.SceneName(), "Garden");
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(w.ErrorDialogUnder(dialog->GetObject()));
        EXPECT_FALSE(w.SpinnerShown());
        EXPECT_FALSE(dialog->IsWaitingForAd());
        EXPECT_EQ(RewardedAdLoader::Inst()->OnAdCompleteHandler.Count(), 0u);
        EXPECT_FALSE(PlayerPrefs::HasKey(PlayerPrefsKeys::dateTimeOfLastAdsThreeMatchEvent));
        EXPECT_EQ(Walk::Logged(failed), 1);
        EXPECT_EQ(w.Sdk().ShowCount(), ending.fail == Fail::Show ? 1 : 0);
        EXPECT_EQ(EventStatus::GetThreeMatchEventStatus(), Status::AdPlay);
        // The error closes; the same dialog tries again and this time the advert is watched: one play.
        ASSERT_TRUE(w.script->TapObject("closeBtn"));
        w.game->Step(1);
        EXPECT_FALSE(w.ErrorDialogUnder(dialog->GetObject()));
        w.EndWith(Fail::None);
        const int shown = w.Sdk().ShowCount();
        ASSERT_TRUE(w.script->TapObject("adsPlayBtn"));
        w.AwaitAnswer(Fail::None);
        EXPECT_EQ(w.SceneName(), "ThreeMatch");
        EXPECT_EQ(w.Sdk().ShowCount(), shown + 1);
        EXPECT_EQ(Walk::Logged("ads_three_match_reward_ad"), 1);
        EXPECT_EQ(Walk::Logged(failed), 1);
    }
}

TEST(AdvertEntryWalk, BackFromAFailedAdvertTheButtonStillOffersTheAdvert) {
    Walk w(Fail::Load);
    EventStatus::DateTimeOfLastThreeMatchEvent(w.Now().AddSeconds(-3600.0));
    ASSERT_TRUE(w.script->TapObject("ThreeMatchBtn"));
    w.game->Step(1);
    ASSERT_TRUE(w.script->TapObject("adsPlayBtn"));
    w.AwaitAnswer(Fail::Load);
    ASSERT_TRUE(w.script->TapObject("closeBtn"));
    ASSERT_TRUE(w.script->TapObject("backBtn"));
    w.game->Step(1);
    EXPECT_FALSE(ThreeMatchBtn::Inst()->threeMatchEventDialog);
    EXPECT_EQ(ThreeMatchBtn::Inst()->currentStatus, Status::AdPlay);
    EXPECT_TRUE(ThreeMatchBtn::Inst()->adIcon->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(w.SpinnerShown());
    // Nothing more happens by itself.
    w.game->StepSeconds(10.0);
    EXPECT_EQ(w.Sdk().ShowCount(), 0);
    EXPECT_EQ(w.SceneName(), "Garden");
}

TEST(AdvertEntryWalk, AFreePlayAndAWaitShowNoAdvert) {
    Walk w(Fail::None);
    // The wait: an advert time ahead of the clock. The dialog counts down and offers no play.
    EventStatus::DateTimeOfLastThreeMatchEvent(w.Now().AddSeconds(-3600.0));
    EventStatus::DateTimeOfLastAdsThreeMatchEvent(w.Now().AddSeconds(20.0));
    ThreeMatchBtn::Inst()->UpdateBtnIcon();
    ASSERT_TRUE(w.script->TapObject("ThreeMatchBtn"));
    w.game->Step(1);
    ThreeMatchEventDialog* dialog = ThreeMatchBtn::Inst()->threeMatchEventDialog.Get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->timerComponent->ActiveInHierarchy());
    EXPECT_FALSE(w.script->TapObject("adsPlayBtn"));
    EXPECT_FALSE(w.script->TapObject("playBtn"));
    w.game->StepSeconds(21.0);
    EXPECT_TRUE(dialog->adsPlayBtn->GetObject().ActiveInHierarchy());
    ASSERT_TRUE(w.script->TapObject("backBtn"));
    w.game->Step(1);
    // The free play, 12 hours on: no advert on the way in, in the game, or back in the garden.
    w.game->Background(12 * 3600.0 + 1.0);
    ASSERT_EQ(ThreeMatchBtn::Inst()->currentStatus, Status::NormalPlay);
    ASSERT_TRUE(w.script->TapObject("ThreeMatchBtn"));
    w.game->Step(1);
    ASSERT_TRUE(w.script->TapObject("playBtn"));
    w.game->Step(2);
    ASSERT_EQ(w.SceneName(), "ThreeMatch");
    w.game->StepSeconds(5.0);
    SceneChanger::ChangeScene(SceneType::Garden);
    w.game->StepSeconds(5.0);
    EXPECT_EQ(w.SceneName(), "Garden");
    EXPECT_EQ(ThreeMatchBtn::Inst()->currentStatus, Status::AdPlay);
    EXPECT_EQ(w.Sdk().ShowCount(), 0);
}

TEST(AdvertEntryWalk, TheReplayAdvertEndsEachWayAndTheRoundsRewardIsPaidOnce) {
    for (const Ending& ending : Endings) {
        SCOPED_TRACE(ending.code);
        Walk w(ending.fail);
        // In through the free play; a round scored for 20 hearts.
        ASSERT_TRUE(w.script->TapObject("ThreeMatchBtn"));
        w.game->Step(1);
        ASSERT_TRUE(w.script->TapObject("playBtn"));
        w.game->StepSeconds(4.0);
        ASSERT_EQ(w.SceneName(), "ThreeMatch");
        ScoreManager::Inst()->totalScore = 1600;
        GuidePanel::Inst()->ShowScoreDialog();
        w.game->StepSeconds(2.0);
        ItemManager* items = ItemManager::Inst();
        ASSERT_EQ(items->amountOfProvidedHeart, 20);
        const platform::Ref<ScoreDialogReplayBtn> replay =
            w.World().Scenes().FindComponent<ScoreDialogReplayBtn>();
        ASSERT_TRUE(replay);
        EXPECT_EQ(w.Sdk().ShowCount(), 0) << "the round's end shows no advert by itself";
        w.EndWith(ending.fail);
        ASSERT_TRUE(w.script->TapObject("playBtn"));
        w.AwaitAnswer(ending.fail);
        EXPECT_FALSE(w.SpinnerShown());
        EXPECT_EQ(RewardedAdLoader::Inst()->OnAdCompleteHandler.Count(), 0u);
        if (ending.fail == Fail::None) {
            // A new round; the first round's reward stays parked once.
            EXPECT_FALSE(replay);
            EXPECT_EQ(ScoreManager::Inst()->totalScore, 0);
            EXPECT_TRUE(PlayerPrefs::HasKey(PlayerPrefsKeys::dateTimeOfLastAdsThreeMatchEvent));
        } else {
            EXPECT_TRUE(replay);
            EXPECT_TRUE(w.ErrorDialogUnder(GuidePanel::Inst()->GetObject()));
            EXPECT_FALSE(PlayerPrefs::HasKey(PlayerPrefsKeys::dateTimeOfLastAdsThreeMatchEvent));
            EXPECT_EQ(Walk::Logged(std::string(ending.code) + "_ads_three_match_reward_ad"), 1);
            ASSERT_TRUE(w.script->TapObject("closeBtn"));
        }
        EXPECT_EQ(w.Sdk().ShowCount(), ending.fail == Fail::None || ending.fail == Fail::Show ? 1 : 0);
        EXPECT_EQ(items->amountOfProvidedHeart, 20);
        // Back in the garden the hearts are paid, once.
        SceneChanger::ChangeScene(SceneType::Garden);
        w.game->StepSeconds(3.0);
        ASSERT_EQ(w.SceneName(), "Garden");
        const int love = LovePoint::Inst()->GetLovePointNum();
        w.game->StepSeconds(3.0);
        EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), love);
        EXPECT_EQ(items->amountOfProvidedHeart, 0);
        EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::lovePoint), 20);
    }
}

TEST(AdvertEntryWalk, TheCleaningInterstitialEndsEachWayAndPaysOnce) {
    for (const Ending& ending : Endings) {
        SCOPED_TRACE(ending.code);
        Walk w(ending.fail, 86400);
        CleaningEvent& cleaning = *CleaningEvent::Inst();
        const int love = LovePoint::Inst()->GetLovePointNum();
        w.EndWith(ending.fail);
        ASSERT_TRUE(w.script->TapObject("CleanBtn"));
        EXPECT_EQ(w.Sdk().ShowCount(), 0) << "the panel itself shows no advert";
        ASSERT_TRUE(w.script->TapObject("cleaningBtn"));
        // The panel went with the tap: it cannot be asked again while the advert is out.
        EXPECT_FALSE(w.script->TapObject("cleaningBtn"));
        w.AwaitAnswer(ending.fail);
        w.game->Step(2);
        EXPECT_FALSE(cleaning.IsPanelShown());
        EXPECT_FALSE(w.SpinnerShown());
        EXPECT_EQ(InterstitialAdLoader::Inst()->OnAdCompleteHandler.Count(), 0u);
        EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), love + CleaningEvent::RewardLovePoint);
        EXPECT_EQ(Walk::Logged("cleaning_ad"), 1);
        EXPECT_EQ(Walk::Logged(ending.fail == Fail::None
                                   ? std::string("cleaning_event_interstitial_ad")
                                   : std::string(ending.code) + "_cleaning_event_interstitial_ad"),
                  1);
        const int shown = ending.fail == Fail::None || ending.fail == Fail::Show ? 1 : 0;
        EXPECT_EQ(w.Sdk().ShowCount(), shown);
        EXPECT_FALSE(w.script->TapObject("CleanBtn"));
        // Nothing more comes by itself.
        w.game->StepSeconds(10.0);
        EXPECT_EQ(w.Sdk().ShowCount(), shown);
        EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), love + CleaningEvent::RewardLovePoint);
    }
}

}  // namespace
}  // namespace quill
