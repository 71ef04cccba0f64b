// The advert loaders over the desktop stand-in: consent first, the 4 s wait for a late load, the result
// codes, one result for two requests, and callers that are gone before the answer.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine_fixture.h"
#include "platform/device/reachability.h"
#include "platform/scene/object.h"
#include "platform/sdk/ad_consent.h"
#include "platform/sdk/advertising.h"
#include "platform/sdk/stand_in_advert_card.h"
#include "platform/ui/button.h"
#include "services/ads_initializer.h"
#include "services/interstitial_ad_loader.h"
#include "services/rewarded_ad_loader.h"

namespace quill {
namespace {

using platform::NetworkReachability;
using platform::StandInAdSettings;

// Hears the loader's completions as a caller does: subscribed before asking, gone with its object.
class AdCaller : public platform::Component {
public:
    // One entry for each completion heard. The tests compare the whole vector, so a missing or
    // repeated call fails them just as a wrong code does.
    std::vector<MyAdResult> results;
    // The id that Add returns. The handler reads it through `this` when it runs, so it must be
    // stored before the loader can raise a result.
    int subscription = 0;

    // Subscribing comes before asking because the loader may answer inside ShowRewardedAd itself:
    // the no-internet test reads the results straight after this call, without running a frame. A
    // later subscription would miss that answer.
    void Ask(RewardedAdTypeKey key) {
        RewardedAdLoader* loader = RewardedAdLoader::Inst();
        subscription = loader->OnAdCompleteHandler.Add(*this, [this](MyAdResult r) {
            results.push_back(r);
            // The handler takes itself off the list while the loader is raising it, so one request
            // yields at most one entry. With two callers waiting, this removal must not make the
            // loader skip the second.
            RewardedAdLoader::Inst()->OnAdCompleteHandler.Remove(subscription);
        });
        loader->ShowRewardedAd(key);
    }
    // Keeps the same order as Ask, on the interstitial loader's own handler list; the removal has
    // to go to that list too, since the id came from it.
    void AskInterstitial() {
        InterstitialAdLoader* loader = InterstitialAdLoader::Inst();
        subscription = loader->OnAdCompleteHandler.Add(*this, [this](MyAdResult r) {
            results.push_back(r);
            InterstitialAdLoader::Inst()->OnAdCompleteHandler.Remove(subscription);
        });
        loader->ShowInterstitialAd(InterstitialAdTypeKey::CLEANING);
    }
};

struct AdWorld : testing::Engine {
    platform::StandInAdvertising& sdk;
    platform::DesktopAdConsent& consent;

    explicit AdWorld(StandInAdSettings settings = {}, bool requireConsent = false, bool accepts = true)
        : sdk(world.Set<platform::AdvertisingSdk>(
              std::make_unique<platform::StandInAdvertising>(settings, &world))),
          consent(world.Set<platform::AdConsent>(std::make_unique<platform::DesktopAdConsent>())) {
        // The answers are set before the initializer component exists, so it cannot act on the
        // defaults.
        consent.requireConsent = requireConsent;
        consent.answerAccepts = accepts;
        // A fixed network state keeps the results independent of the machine; with NotReachable a
        // request would end as NoInternet.
        world.Get<platform::Reachability>().Override(NetworkReachability::ReachableViaLocalAreaNetwork);
        Create("AdsInitializer")->AddComponent<AdsInitializer>();
        Create("InterstitialAdLoader")->AddComponent<InterstitialAdLoader>();
        Create("RewardedAdLoader")->AddComponent<RewardedAdLoader>();
    }
    // The scene owns the component, so the pointer is good until its object is destroyed. A test
    // may ask for several callers; they share the object name but keep separate results.
    AdCaller* Caller() { return Create("Caller")->AddComponent<AdCaller>(); }
    RewardedAdLoader& Rewarded() { return *RewardedAdLoader::Inst(); }
    // Adding 0.5 before the cast rounds to the nearest frame: a quotient of 29.99 gives 30 frames,
    // where plain truncation would give 29 and could leave a wait one frame short.
    void Seconds(double s) { Step(static_cast<int>(s / Dt + 0.5)); }
    // Waits out the card's count-down and taps its close button, as a player does.
    void CloseAdvert() {
        // The extra 0.1 s puts the tap clearly after the count-down instead of on its last frame.
        Seconds(sdk.settings.showSeconds + 0.1);
        platform::Object* close = Scenes().FindObject(platform::StandInAdvertCard::CloseButtonName);
        ASSERT_NE(close, nullptr);
        close->GetComponent<platform::Button>()->Click();
        // The tests check the result and the card's removal right after this helper, so it runs a
        // frame for the closing to work through.
        Step(1);
    }
    void Offline() { world.Get<platform::Reachability>().Override(NetworkReachability::NotReachable); }
};

StandInAdSettings Latency(double seconds) {
    StandInAdSettings s;
    s.latencySeconds = seconds;
    return s;
}

// Checks that the consent outcome decides whether the SDK starts, and that a refused start still
// gives callers an answer. The 2 s run leaves room for the start and the loads at 0.5 s latency.
TEST(AdsInitializer, StartsTheSdkOnlyWhenConsentAllowsRequests) {
    struct Case {
        const char* name;
        bool require, accepts;
        // Set only in the last case, where `require` is false: the failed update alone must keep
        // the SDK from starting, even though no form would be needed.
        std::optional<std::string> infoError;
        bool initialized;
    };
    for (const Case& c : {Case{"no consent needed", false, true, std::nullopt, true},
                          Case{"form accepted", true, true, std::nullopt, true},
                          Case{"form declined", true, false, std::nullopt, false},
                          Case{"consent update failed", false, true, std::string("offline"), false}}) {
        SCOPED_TRACE(c.name);
        AdWorld w(Latency(0.5), c.require, c.accepts);
        // Set after the world is built and still expected to count, so consent must not be
        // requested during construction, only once frames run.
        w.consent.infoUpdateError = c.infoError;
        w.Seconds(2.0);
        EXPECT_EQ(AdsInitializer::Inst()->IsInitialized, c.initialized);
        // Nothing is loaded without a started SDK; with one, the interstitial and both rewarded slots.
        EXPECT_EQ(w.sdk.LoadCount(), c.initialized ? 3 : 0);
        EXPECT_EQ(w.sdk.IsInitialized(), c.initialized);
        // A form appears only if it is required and the update worked: the declined case gives 1,
        // the failed update 0.
        EXPECT_EQ(w.consent.FormsShown(), c.require && !c.infoError ? 1 : 0);
        if (!c.initialized) {
            // The game plays on: a request ends as a failed load after the wait.
            AdCaller* caller = w.Caller();
            caller->Ask(RewardedAdTypeKey::AdsGift);
            // Half a second beyond the 4 s wait, so the request has surely ended.
            w.Seconds(4.5);
            EXPECT_EQ(caller->results, std::vector<MyAdResult>{MyAdResult::FailedToLoad});
            EXPECT_EQ(w.sdk.ShowCount(), 0);
        }
    }
}

TEST(AdsInitializer, RegistersTheTestDevicesAndAsksForMainThreadEvents) {
    AdWorld w;
    w.Step(1);
    EXPECT_TRUE(w.sdk.RaisesEventsOnMainThread());
    // Compared with the initializer's own list, so a changed set of devices needs no edit here.
    EXPECT_EQ(w.sdk.TestDeviceIds(), AdsInitializer::Inst()->deviceIds);
}

TEST(RewardedAdLoader, ALoadedAdvertIsShownInTheSameFrameAndClosingItSucceeds) {
    AdWorld w(Latency(0.5));
    w.Seconds(2.0);
    ASSERT_NE(w.Rewarded().GetRewardedAd(RewardedAdTypeKey::MiniGame), nullptr);
    AdCaller* caller = w.Caller();
    caller->Ask(RewardedAdTypeKey::MiniGame);
    // No frame runs between the request and this check: with a filled slot the advert is shown
    // inside the call, and the count-down is never started.
    EXPECT_EQ(w.sdk.ShowCount(), 1);
    EXPECT_TRUE(w.Rewarded().inAdProcess);
    EXPECT_FALSE(w.Rewarded().TimeOutCountDownIsRunning());
    // The card stays until the player closes it.
    w.Seconds(10.0);
    EXPECT_TRUE(caller->results.empty());
    w.CloseAdvert();
    EXPECT_EQ(caller->results, std::vector<MyAdResult>{MyAdResult::Succeeded});
    EXPECT_EQ(w.Scenes().FindObject("StandInAdvertCard"), nullptr);
    EXPECT_FALSE(w.Rewarded().inAdProcess);
    // NoKey marks the loader as idle again; it must return to this value along with inAdProcess.
    EXPECT_EQ(w.Rewarded().executingMyRewardedAdTypeKey, RewardedAdTypeKey::NoKey);
    // The slot is refilled for the next request.
    w.Seconds(0.6);
    ASSERT_NE(w.Rewarded().GetRewardedAd(RewardedAdTypeKey::MiniGame), nullptr);
    // A filled slot is not enough, as the advert in it must also be showable; the 0.6 s above
    // covers the 0.5 s load begun after the close.
    EXPECT_TRUE(w.Rewarded().GetRewardedAd(RewardedAdTypeKey::MiniGame)->CanShowAd());
}

TEST(RewardedAdLoader, AnEmptySlotWaitsTheFullFourSecondsEvenWhenTheAdvertComesEarly) {
    AdWorld w(Latency(0.5));
    w.Seconds(2.0);
    // Empties a slot that had already loaded, so the request below has to take the waiting path.
    w.Rewarded().ResetRewardedAd(RewardedAdTypeKey::AdsGift);
    AdCaller* caller = w.Caller();
    caller->Ask(RewardedAdTypeKey::AdsGift);
    EXPECT_TRUE(w.Rewarded().TimeOutCountDownIsRunning());
    // The new advert arrives after 0.5 s and fills the slot, yet the count-down goes on: the slot
    // is looked at when the wait ends, not when the load answers.
    w.Seconds(1.0);
    ASSERT_NE(w.Rewarded().GetRewardedAd(RewardedAdTypeKey::AdsGift), nullptr);
    EXPECT_EQ(w.sdk.ShowCount(), 0);
    w.Seconds(2.9);  // 3.9 s
    EXPECT_EQ(w.sdk.ShowCount(), 0);
    w.Seconds(0.2);  // just past 4 s
    EXPECT_EQ(w.sdk.ShowCount(), 1);
    EXPECT_TRUE(caller->results.empty());
}

// Both cases must end at the same moment. The late advert would need 5 s, more than the wait; the
// failing load answers much earlier, but its failure is not reported before the 4 s are over.
TEST(RewardedAdLoader, ALateOrFailedLoadEndsAsFailedToLoadAfterTheWait) {
    struct Case {
        const char* name;
        StandInAdSettings settings;
    };
    StandInAdSettings late = Latency(5.0), failing = Latency(0.5);
    failing.fail = StandInAdSettings::Fail::Load;
    for (const Case& c : {Case{"late", late}, Case{"failing", failing}}) {
        SCOPED_TRACE(c.name);
        AdWorld w(c.settings);
        // Shorter than either latency, so the slot is still empty when the request comes.
        w.Seconds(0.1);
        AdCaller* caller = w.Caller();
        caller->Ask(RewardedAdTypeKey::AdsGift);
        // 3.9 s after the request, just inside the wait; the 0.2 s that follow bring it to 4.1 s.
        w.Seconds(3.9);
        EXPECT_TRUE(caller->results.empty());
        w.Seconds(0.2);
        EXPECT_EQ(caller->results, std::vector<MyAdResult>{MyAdResult::FailedToLoad});
        EXPECT_EQ(w.Rewarded().myAdResult, MyAdResult::FailedToLoad);
        EXPECT_FALSE(w.Rewarded().inAdProcess);
        EXPECT_EQ(w.sdk.ShowCount(), 0);
    }
}

// Here the load succeeds and only the showing fails. No card has to be closed, so 0.2 s is enough
// for the answer, and the loader must be idle afterwards.
TEST(RewardedAdLoader, AFailedPresentationIsFailedToShow) {
    StandInAdSettings s = Latency(0.5);
    s.fail = StandInAdSettings::Fail::Show;
    AdWorld w(s);
    w.Seconds(2.0);
    AdCaller* caller = w.Caller();
    caller->Ask(RewardedAdTypeKey::MiniGame);
    w.Seconds(0.2);
    EXPECT_EQ(caller->results, std::vector<MyAdResult>{MyAdResult::FailedToShow});
    EXPECT_FALSE(w.Rewarded().inAdProcess);
}

// The second request starts no advert of its own, though its slot is loaded: it only adds a
// subscriber. Closing the gift advert raises one completion, which both callers hear.
TEST(RewardedAdLoader, TwoRequestsGetTheFirstOnesResultOnceEach) {
    AdWorld w(Latency(0.5));
    w.Seconds(2.0);
    AdCaller* gift = w.Caller();
    AdCaller* miniGame = w.Caller();
    gift->Ask(RewardedAdTypeKey::AdsGift);
    miniGame->Ask(RewardedAdTypeKey::MiniGame);
    EXPECT_EQ(w.sdk.ShowCount(), 1);
    EXPECT_EQ(w.Rewarded().executingMyRewardedAdTypeKey, RewardedAdTypeKey::AdsGift);
    w.CloseAdvert();
    EXPECT_EQ(gift->results, std::vector<MyAdResult>{MyAdResult::Succeeded});
    EXPECT_EQ(miniGame->results, std::vector<MyAdResult>{MyAdResult::Succeeded});
    EXPECT_EQ(w.sdk.ShowCount(), 1);
}

// The request that finds no network also ends the one still waiting for its load. Both callers
// hear NoInternet within the second call, since no frame runs before the checks.
TEST(RewardedAdLoader, NoInternetEndsTheRequestInProgressForEverySubscriber) {
    AdWorld w(Latency(0.5));
    w.Seconds(0.1);
    AdCaller* first = w.Caller();
    first->Ask(RewardedAdTypeKey::AdsGift);  // waits for its load
    w.Seconds(1.0);
    w.Offline();
    AdCaller* second = w.Caller();
    second->Ask(RewardedAdTypeKey::MiniGame);
    EXPECT_EQ(first->results, std::vector<MyAdResult>{MyAdResult::NoInternet});
    EXPECT_EQ(second->results, std::vector<MyAdResult>{MyAdResult::NoInternet});
    EXPECT_FALSE(w.Rewarded().inAdProcess);
    EXPECT_FALSE(w.Rewarded().TimeOutCountDownIsRunning());
    // Runs past the end of the first request's 4 s wait, where a count-down left running could
    // still show an advert.
    w.Seconds(5.0);
    EXPECT_EQ(first->results.size(), 1u);
    EXPECT_EQ(w.sdk.ShowCount(), 0);
}

TEST(RewardedAdLoader, ACallerDestroyedBeforeTheAnswerIsNeverCalled) {
    AdWorld w(Latency(0.5));
    w.Seconds(2.0);
    AdCaller* caller = w.Caller();
    caller->Ask(RewardedAdTypeKey::AdsGift);
    EXPECT_EQ(w.sdk.ShowCount(), 1);
    // Destroying the object takes the component with it. The frame after it lets the destruction
    // finish while the advert is still open.
    platform::Destroy(&caller->GetObject());
    w.Step(1);
    // Its results vector is gone with it; a call would be a use after free under the sanitizers.
    w.CloseAdvert();
    // The subscription was tied to the component passed to Add, so it goes away with it; the
    // loader still has to finish its own process with nobody listening.
    EXPECT_EQ(w.Rewarded().OnAdCompleteHandler.Count(), 0u);
    EXPECT_FALSE(w.Rewarded().inAdProcess);
}

TEST(RewardedAdLoader, ALoaderDestroyedBeforeItsLoadAnswersIsNeverCalled) {
    AdWorld w(Latency(0.5));
    w.Seconds(0.6);  // initialised; the three loads are out
    platform::Destroy(&RewardedAdLoader::Inst()->GetObject());
    // Long enough for the 0.5 s loads to answer after their loader is gone. Reaching the next line
    // without a crash is the main check.
    w.Seconds(1.0);
    EXPECT_EQ(RewardedAdLoader::TryInst(), nullptr);
}

// NoKey is the idle value of the executing key, not a slot, so looking it up must throw. No frame
// is needed, as the loaders are reachable once their components are added.
TEST(RewardedAdLoader, UnknownKeysAreRefused) {
    AdWorld w;
    EXPECT_THROW(w.Rewarded().GetRewardedAd(RewardedAdTypeKey::NoKey), std::invalid_argument);
    EXPECT_THROW(w.Rewarded().GetAdUnitId(RewardedAdTypeKey::NoKey), std::invalid_argument);
}

TEST(InterstitialAdLoader, ShowsItsAdvertAndRefillsTheSlot) {
    AdWorld w(Latency(0.5));
    w.Seconds(2.0);
    AdCaller* caller = w.Caller();
    caller->AskInterstitial();
    // The loader keeps the key of the request, but the slot is shared: GetInterstitialAd takes no
    // key.
    EXPECT_EQ(InterstitialAdLoader::Inst()->interstitialAdTypeKey, InterstitialAdTypeKey::CLEANING);
    EXPECT_EQ(w.sdk.ShowCount(), 1);
    w.CloseAdvert();
    EXPECT_EQ(caller->results, std::vector<MyAdResult>{MyAdResult::Succeeded});
    w.Seconds(0.6);
    ASSERT_NE(InterstitialAdLoader::Inst()->GetInterstitialAd(), nullptr);
    EXPECT_TRUE(InterstitialAdLoader::Inst()->GetInterstitialAd()->CanShowAd());
}

TEST(StandInAdSettings, ParsesTheCommandLineForm) {
    std::string error;
    auto s = StandInAdSettings::Parse("fill=0.9,latency=1.5,fail=offline", &error);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->fill, 0.9);
    EXPECT_DOUBLE_EQ(s->latencySeconds, 1.5);
    EXPECT_EQ(s->fail, StandInAdSettings::Fail::Offline);
    // Each text breaks the form in a different way: a fill that is too large, a negative latency,
    // an unknown failure, an unknown setting, and a setting without a value.
    for (const char* bad : {"fill=2", "latency=-1", "fail=sometimes", "colour=red", "fill"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(StandInAdSettings::Parse(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace quill
