// The gift event: its gating from the stored date-times, the walk from the gift button through the boxes to
// the gift, and the advert that unlocks another gift, failing in each way and recovering.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "events/event_status.h"
#include "events/gift/ads_gift_event_dialog.h"
#include "events/gift/gift_event.h"
#include "events/gift/gift_event_btn.h"
#include "events/gift/gift_event_camera.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/error_dialog.h"
#include "garden_ui/item_dialog.h"
#include "garden_ui/player_camera.h"
#include "garden_ui/spinner_canvas.h"
#include "pet/behaviour/brain.h"
#include "pet/behaviour/turn_toward.h"
#include "pet/body/body.h"
#include "platform/app/automation.h"
#include "platform/device/reachability.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/sdk/advertising.h"
#include "platform/time/date_time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "progression/love_point.h"
#include "services/event_log.h"
#include "services/rewarded_ad_loader.h"
#include "test_support.h"

namespace quill {
namespace {

using platform::DateTime;
using Status = EventStatus::Status;
using testing::ReturningPlayerGarden;
using testing::TempDir;

DateTime Now(platform::FrameDriver& game) {
    return DateTime::Now(game.GetWorld().Clock());
}

int PiecePoints() {
    return PlayerPrefs::GetInt(PlayerPrefsKeys::myPiecePoint, 0);
}

bool Shown(const platform::Ref<platform::Image>& icon) {
    return icon && icon->GetObject().ActiveInHierarchy();
}

bool AnyBoxShown() {
    for (const auto& box : GiftEvent::Inst()->giftBoxes)
        if (box && box->GetObject().ActiveInHierarchy()) return true;
    return false;
}

// The gating table and its edges, from the stored times of the last plays and adverts.
TEST(EventStatus, FollowsTheGatingTableAndItsEdges) {
    struct Case {
        const char* name;
        double sinceFree;  // seconds since the last free play; < 0: key absent
        double sinceAd;    // seconds since the last advert; < 0 with absentAd: key absent
        bool absentAd;
        Status gift;
        Status threeMatch;
    };
    constexpr double H = 3600.0;
    const Case cases[] = {
        {"first launch", -1, 0, true, Status::NormalPlay, Status::NormalPlay},
        {"right after a free play", 0, 0, true, Status::AdPlay, Status::AdPlay},
        {"exactly 24 h is not yet free", 24 * H, 0, true, Status::AdPlay, Status::NormalPlay},
        {"24 h and a second", 24 * H + 1, 0, true, Status::NormalPlay, Status::NormalPlay},
        {"12 h and a second", 12 * H + 1, 0, true, Status::AdPlay, Status::NormalPlay},
        {"exactly 12 h", 12 * H, 0, true, Status::AdPlay, Status::AdPlay},
        {"an advert just watched", 60, 0, false, Status::Interval, Status::AdPlay},
        {"3599 s after an advert", 2 * H, 3599, false, Status::Interval, Status::AdPlay},
        {"3600 s after an advert", 2 * H, 3600, false, Status::AdPlay, Status::AdPlay},
        {"clock set back an hour after an advert", 2 * H, -H, false, Status::Interval, Status::Interval},
    };
    TempDir dir;
    auto game = ReturningPlayerGarden(dir, 80, 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key :
             {PlayerPrefsKeys::dateTimeOfLastGiftEvent, PlayerPrefsKeys::dateTimeOfLastAdsGiftEvent,
              PlayerPrefsKeys::dateTimeOfLastThreeMatchEvent,
              PlayerPrefsKeys::dateTimeOfLastAdsThreeMatchEvent})
            PlayerPrefs::DeleteKey(key);
        const DateTime now = Now(*game);
        if (c.sinceFree >= 0) {
            EventStatus::DateTimeOfLastGiftEvent(now.AddSeconds(-c.sinceFree));
            EventStatus::DateTimeOfLastThreeMatchEvent(now.AddSeconds(-c.sinceFree));
        }
        if (!c.absentAd) {
            EventStatus::DateTimeOfLastAdsGiftEvent(now.AddSeconds(-c.sinceAd));
            EventStatus::DateTimeOfLastAdsThreeMatchEvent(now.AddSeconds(-c.sinceAd));
        }
        EXPECT_EQ(EventStatus::GetGiftEventStatus(), c.gift);
        EXPECT_EQ(EventStatus::GetThreeMatchEventStatus(), c.threeMatch);
        if (!c.absentAd) {
            EXPECT_EQ(EventStatus::GetGiftEventAdsIntervalSeconds(), static_cast<int>(3600 - c.sinceAd));
        }
    }
}

// The stored times are instants: a run in another time zone reads the same gating.
TEST(EventStatus, StoredTimesSurviveATimeZoneChangeBetweenRuns) {
    TempDir dir;
    {
        auto game = ReturningPlayerGarden(dir, 80, 80);
        game->Clock()->SetUtcOffsetSeconds(9 * 3600);
        EventStatus::DateTimeOfLastGiftEvent(Now(*game));
        const int64_t packed = std::stoll(PlayerPrefs::GetString(PlayerPrefsKeys::dateTimeOfLastGiftEvent));
        EXPECT_EQ(static_cast<uint64_t>(packed) >> 62, 2u);  // a local time
        game->Quit();
    }
    auto game = ReturningPlayerGarden(dir, 80, 80);
    game->Clock()->SetUtcOffsetSeconds(-5 * 3600);
    EXPECT_EQ(EventStatus::GetGiftEventStatus(), Status::AdPlay);
    game->Clock()->Advance(24 * 3600.0 - 5);
    EXPECT_EQ(EventStatus::GetGiftEventStatus(), Status::AdPlay);
    game->Clock()->Advance(10);
    EXPECT_EQ(EventStatus::GetGiftEventStatus(), Status::NormalPlay);
}

// A tap on the free gift: the rabbit stands before the boxes facing the middle one, a tapped box bursts,
// its gift shows after 1.5 s, and closing the dialog hands it out and puts the garden back.
TEST(GiftEvent, AFreeGiftWalksFromTheButtonThroughABoxToItsGift) {
    TempDir dir;
    auto game = ReturningPlayerGarden(dir, 80, 80);
    auto& world = game->GetWorld();
    platform::GameScriptTarget script(*game, nullptr);
    // Past the start-up cover, which takes taps until it has faded.
    game->StepSeconds(2);
    GiftEventBtn* btn = GiftEventBtn::Inst();
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->currentStatus, Status::NormalPlay);
    EXPECT_FALSE(Shown(btn->adIcon));
    EXPECT_FALSE(Shown(btn->clockIcon));
    EXPECT_FALSE(AnyBoxShown());
    const int pieces = PiecePoints();
    const int love = LovePoint::Inst()->GetLovePointNum();

    ASSERT_TRUE(script.TapObject("GiftEventBtn"));
    GiftEvent* gift = GiftEvent::Inst();
    EXPECT_TRUE(gift->IsPlayingEvent);
    EXPECT_TRUE(AnyBoxShown());
    EXPECT_EQ(GiftEvent::GetCountOfPlayGiftEvent(), 1);
    EXPECT_EQ(EventStatus::GetGiftEventStatus(), Status::AdPlay);
    EXPECT_FALSE(PlayerCamera::Inst()->myCamera->Enabled());
    EXPECT_TRUE(gift->giftEventCamera->giftEventCamera->Enabled());
    EXPECT_EQ(platform::Camera::Main(), gift->giftEventCamera->giftEventCamera);
    // The rabbit turns to the middle box, which stands between it and the camera: it is seen from the front.
    game->StepSeconds(2.5);
    platform::Transform& pet = Body::Inst()->GetTransform();
    EXPECT_LT(glm::distance(pet.Position(), gift->petPosition->GetTransform().Position()), 0.02f);
    EXPECT_LT(HorizontalAngleTo(pet, gift->GetCenterGiftPosition()), 3.0f);
    EXPECT_LT(HorizontalAngleTo(pet, gift->giftEventCamera->GetTransform().Position()), 10.0f);
    ASSERT_NE(Brain::Inst()->SelectedCommand(), nullptr);
    EXPECT_EQ(Brain::Inst()->SelectedCommand()->GetCommandKey(), CommandKey::GiftEventWait);
    EXPECT_TRUE(Brain::Inst()->IsPlayingCommand());

    // A box is tapped where the player sees it, through the gift camera.
    ASSERT_TRUE(script.TapObject("GiftBox_2"));
    EXPECT_TRUE(gift->IsSelectedGiftKey);
    EXPECT_EQ(gift->selectedGiftKey, GiftKey::right);
    EXPECT_FALSE(gift->giftBoxes[2]->GetObject().ActiveInHierarchy());
    EXPECT_TRUE(gift->giftBoxes[0]->GetObject().ActiveInHierarchy());
    ItemDialog* dialog = gift->itemDialog.Get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->dialog->ActiveInHierarchy());
    EXPECT_EQ(dialog->itemImage->sprite, world.GetResources().LoadSprite("Images/ThreePiecesGift"));
    game->StepSeconds(1.6);
    EXPECT_TRUE(dialog->dialog->ActiveInHierarchy());
    // Nothing is paid while the dialog is open.
    EXPECT_EQ(PiecePoints(), pieces);

    ASSERT_TRUE(script.TapObject("closeBtn"));
    game->Step(2);
    EXPECT_FALSE(gift->IsPlayingEvent);
    EXPECT_EQ(PiecePoints(), pieces + 3);
    EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), love);
    EXPECT_FALSE(AnyBoxShown());
    EXPECT_TRUE(PlayerCamera::Inst()->myCamera->Enabled());
    EXPECT_FALSE(gift->giftEventCamera->giftEventCamera->Enabled());
    EXPECT_EQ(PlayerCamera::Inst()->cameraMode, CameraMode::normal);
    EXPECT_EQ(btn->currentStatus, Status::AdPlay);
    EXPECT_TRUE(Shown(btn->adIcon));
    EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "gift_event"), 1);
    game->StepSeconds(1);
    EXPECT_FALSE(Brain::Inst()->IsPlayingCommand());
}

// An event cut off on the way (its routine stopped with its component) puts the garden back; its play was
// counted at the start and its gift is lost.
TEST(GiftEvent, AnEventCutOffPutsTheGardenBack) {
    TempDir dir;
    auto game = ReturningPlayerGarden(dir, 80, 80);
    game->StepSeconds(2);
    GiftEvent* gift = GiftEvent::Inst();
    const int pieces = PiecePoints();
    gift->Play(false);
    game->StepSeconds(1);
    platform::GameScriptTarget script(*game, nullptr);
    ASSERT_TRUE(script.TapObject("GiftBox_0"));
    ASSERT_TRUE(gift->itemDialog);
    gift->SetEnabled(false);
    game->Step(2);
    EXPECT_FALSE(gift->IsPlayingEvent);
    EXPECT_FALSE(gift->itemDialog);
    EXPECT_FALSE(AnyBoxShown());
    EXPECT_TRUE(PlayerCamera::Inst()->myCamera->Enabled());
    EXPECT_FALSE(gift->giftEventCamera->giftEventCamera->Enabled());
    EXPECT_EQ(PlayerCamera::Inst()->cameraMode, CameraMode::normal);
    EXPECT_EQ(GiftEvent::GetCountOfPlayGiftEvent(), 1);
    EXPECT_EQ(PiecePoints(), pieces);
}

// The first two events always give the best gift; later ones draw a third each, and each pays its own.
TEST(GiftEvent, TheFirstTwoGiftsAreGreatAndEachResultPaysItsGift) {
    TempDir dir;
    auto game = ReturningPlayerGarden(dir, 80, 80);
    GiftEvent* gift = GiftEvent::Inst();
    int seen[3] = {0, 0, 0};
    for (int count = 1; count <= 300; ++count) {
        PlayerPrefs::SetInt(PlayerPrefsKeys::countOfPlayGiftEvent, count);
        const GiftResultKey result = gift->JudgeGiftResult();
        if (count <= 2) {
            EXPECT_EQ(result, GiftResultKey::Great) << count;
        } else {
            ++seen[static_cast<int>(result)];
        }
    }
    for (int n : seen) EXPECT_GT(n, 60);
    struct Case {
        GiftResultKey result;
        int pieces;
        int love;
        const char* image;
    };
    for (const Case& c : {Case{GiftResultKey::Great, 3, 0, "Images/ThreePiecesGift"},
                          Case{GiftResultKey::Good, 1, 0, "Images/PieceGift"},
                          Case{GiftResultKey::Normal, 0, 10, "Images/HeartGift"}}) {
        const int pieces = PiecePoints();
        const int love = LovePoint::Inst()->GetLovePointNum();
        GiftEvent::ProvideGiftReward(c.result);
        EXPECT_EQ(PiecePoints(), pieces + c.pieces);
        EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), love + c.love);
        const auto sprite = gift->GetGiftSprite(c.result);
        ASSERT_TRUE(sprite && sprite->texture) << c.image;
        EXPECT_EQ(sprite, game->GetWorld().GetResources().LoadSprite(c.image));
    }
}

// After the day's free gift the button offers an advert. Each failure shows the error over the advert
// dialog and leaves everything as it was; a watched advert plays the gift and starts the hour's wait.
TEST(AdsGiftEventDialog, EveryAdvertOutcomeRecoversAndOnlyAWatchedOnePlaysTheGift) {
    using Fail = platform::StandInAdSettings::Fail;
    for (const Fail fail : {Fail::Load, Fail::Show, Fail::Offline, Fail::None}) {
        SCOPED_TRACE(static_cast<int>(fail));
        TempDir dir;
        auto game = ReturningPlayerGarden(dir, 80, 80);
        auto& world = game->GetWorld();
        auto& adverts = static_cast<platform::StandInAdvertising&>(world.Get<platform::AdvertisingSdk>());
        if (fail == Fail::Offline) {
            world.Get<platform::Reachability>().Override(platform::NetworkReachability::NotReachable);
        } else {
            world.Get<platform::Reachability>().Override(
                platform::NetworkReachability::ReachableViaLocalAreaNetwork);
            adverts.settings.fail = fail;
        }
        const DateTime freeGift = Now(*game).AddSeconds(-60);
        EventStatus::DateTimeOfLastGiftEvent(freeGift);
        PlayerPrefs::SetInt(PlayerPrefsKeys::countOfPlayGiftEvent, 1);
        // The SDK starts and the slots fill; the foreground brings the button up to date.
        game->StepSeconds(4);
        GiftEventBtn* btn = GiftEventBtn::Inst();
        btn->UpdateBtnIcon();
        ASSERT_EQ(btn->currentStatus, Status::AdPlay);
        EXPECT_TRUE(Shown(btn->adIcon));
        const int pieces = PiecePoints();
        const std::string adBefore = PlayerPrefs::GetString(PlayerPrefsKeys::dateTimeOfLastAdsGiftEvent);

        platform::GameScriptTarget script(*game, nullptr);
        ASSERT_TRUE(script.TapObject("GiftEventBtn"));
        const platform::Ref<AdsGiftEventDialog> dialog = btn->adGiftEventDialog;
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(GiftEvent::Inst()->IsPlayingEvent);
        // No advert until the player asks for one.
        EXPECT_EQ(adverts.ShowCount(), 0);
        ASSERT_TRUE(script.TapObject("playBtn"));
        // A second tap while a request is out asks for nothing more.
        if (dialog->IsWaitingForAd()) {
            EXPECT_TRUE(SpinnerCanvas::Inst()->IsShowing());
            dialog->playBtn->Click();
        }
        game->StepSeconds(fail == Fail::None ? 1.0 : 4.5);
        if (fail == Fail::None) {
            EXPECT_EQ(adverts.ShowCount(), 1);
            // Nothing is paid while the advert is on screen.
            EXPECT_FALSE(GiftEvent::Inst()->IsPlayingEvent);
            game->StepSeconds(4);
            EXPECT_FALSE(GiftEvent::Inst()->IsPlayingEvent);
            ASSERT_TRUE(script.TapObject("adCloseBtn"));
            game->Step(2);
            EXPECT_FALSE(dialog);
            EXPECT_FALSE(SpinnerCanvas::Inst()->IsShowing());
            GiftEvent* gift = GiftEvent::Inst();
            ASSERT_TRUE(gift->IsPlayingEvent);
            EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "ads_gift_reward_ad"), 1);
            EXPECT_EQ(EventStatus::DateTimeOfLastGiftEvent(), freeGift);
            EXPECT_EQ(EventStatus::GetGiftEventStatus(), Status::Interval);
            ASSERT_TRUE(script.TapObject("GiftBox_0"));
            game->StepSeconds(1.6);
            ASSERT_TRUE(script.TapObject("closeBtn"));
            game->Step(2);
            EXPECT_FALSE(gift->IsPlayingEvent);
            // The second event ever: still the best gift, paid once.
            EXPECT_EQ(PiecePoints(), pieces + 3);
            EXPECT_EQ(btn->currentStatus, Status::Interval);
            EXPECT_TRUE(Shown(btn->clockIcon));
            EXPECT_FALSE(Shown(btn->adIcon));
            // The offer now waits out the hour, counting down.
            ASSERT_TRUE(script.TapObject("GiftEventBtn"));
            AdsGiftEventDialog* waiting = btn->adGiftEventDialog.Get();
            ASSERT_NE(waiting, nullptr);
            game->Step(2);
            EXPECT_TRUE(waiting->isPlayingCountDown);
            EXPECT_FALSE(waiting->playBtn->GetObject().ActiveInHierarchy());
            EXPECT_TRUE(waiting->timerComponent->ActiveInHierarchy());
            EXPECT_EQ(waiting->countDownText->Text().substr(0, 3), "59:");
            ASSERT_TRUE(script.TapObject("backBtn"));
            game->Step(1);
            EXPECT_FALSE(btn->adGiftEventDialog);
            continue;
        }
        const char* event = fail == Fail::Load   ? "FailedToLoad_ads_gift_reward_ad"
                            : fail == Fail::Show ? "FailedToShow_ads_gift_reward_ad"
                                                 : "NoInternet_ads_gift_reward_ad";
        EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, event), 1);
        EXPECT_EQ(adverts.ShowCount(), fail == Fail::Show ? 1 : 0);
        // The error opens over the advert dialog, which stays; nothing is stored or played.
        ASSERT_TRUE(dialog);
        ErrorDialog* error = world.Scenes().FindComponent<ErrorDialog>();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->GetObject().Parent(), &dialog->GetObject());
        EXPECT_FALSE(SpinnerCanvas::Inst()->IsShowing());
        EXPECT_EQ(RewardedAdLoader::Inst()->OnAdCompleteHandler.Count(), 0u);
        EXPECT_FALSE(GiftEvent::Inst()->IsPlayingEvent);
        EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::dateTimeOfLastAdsGiftEvent), adBefore);
        EXPECT_EQ(GiftEvent::GetCountOfPlayGiftEvent(), 1);
        ASSERT_TRUE(script.TapObject("closeBtn"));
        ASSERT_TRUE(script.TapObject("backBtn"));
        game->Step(1);
        EXPECT_FALSE(dialog);
        EXPECT_EQ(PiecePoints(), pieces);
        EXPECT_EQ(btn->currentStatus, Status::AdPlay);
        EXPECT_TRUE(Shown(btn->adIcon));
        // The player may try again.
        ASSERT_TRUE(script.TapObject("GiftEventBtn"));
        EXPECT_TRUE(btn->adGiftEventDialog);
    }
}

}  // namespace
}  // namespace quill
