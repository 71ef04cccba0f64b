// The review request: when it plays, the pose, the two questions, the in-app review flow's answers, and
// the stored progress that keeps it to one time across restarts and kills.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/player_camera.h"
#include "pet/behaviour/brain.h"
#include "pet/body/body.h"
#include "pet/body/effect_holder.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/sdk/desktop_analytics.h"
#include "platform/sdk/in_app_review.h"
#include "platform/store/durable_file.h"
#include "platform/time/date_time.h"
#include "platform/ui/button.h"
#include "platform/ui/panel_group.h"
#include "progression/item.h"
#include "services/review/in_app_review_flow.h"
#include "services/review/review_request_dialogs.h"
#include "services/review/review_request_event.h"
#include "test_support.h"

namespace quill {
namespace {

using Keys = PlayerPrefsKeys;
using platform::StandInReviewSettings;
using Fail = StandInReviewSettings::Fail;
using testing::TempDir;

// A returning player who owns the red bow tie, won `minutesAgo` minutes before the clock's start (none: no
// time recorded; negative: a time after the start).
void Seed(const TempDir& dir, std::optional<double> minutesAgo, bool completed = false) {
    // The values go straight into the settings store of the directory before a game exists, so the
    // game later started on that directory reads them as left by an earlier session.
    platform::SettingsStore store(dir.Path(), testing::TestClockStart);
    store.SetInt(Keys::openingIsCompleted, 1);
    store.SetString(Keys::name, "Momo");
    store.SetInt(Keys::stomach, 50);
    store.SetInt(Keys::feeling, 50);
    store.SetInt(Keys::unixTimeOfLastPlay, testing::TestClockStart);
    store.SetInt(Keys::unixTimeOfBirth, testing::TestClockStart - 86'400);
    store.SetString(Keys::myItemKeys, PlayerPrefsUtils::Serialize(std::vector{Item::ItemKey::BowTieRed}));
    if (minutesAgo) {
        platform::FakeClock clock(testing::TestClockStart);
        // The sign turns "ago" into an offset from the clock's start: 9.9 minutes gives -594 s,
        // and -30 gives +1800 s, a win that lies after the start.
        const platform::DateTime won = platform::DateTime::Now(clock).AddSeconds(-*minutesAgo * 60.0);
        // The time is kept as the decimal text of its binary form, not as a number. With no value
        // in minutesAgo the key stays absent, which is a different case from an old time.
        store.SetString(Keys::dateTimeOfFirstItemAcquisition, std::to_string(won.ToBinary(clock)));
    }
    if (completed) store.SetInt(Keys::reviewRequestIsCompleted, 1);
    EXPECT_TRUE(store.Save());
}

// Each test gets its game from here, already one frame into the garden. The clock start is a
// parameter so that a second start on the same directory can happen later than the first.
std::unique_ptr<platform::FrameDriver> Start(const TempDir& dir, StandInReviewSettings review = {},
                                             int64_t clockStart = testing::TestClockStart) {
    auto game =
        testing::MakeGame(testing::GameOptions(dir.Path(), platform::PlatformKind::Desktop, clockStart));
    game->GetWorld().Set<platform::InAppReview>(std::make_unique<platform::StandInInAppReview>(review));
    EXPECT_TRUE(game->Start("Garden"));
    game->Step(1);
    return game;
}

// The review request's events in events.jsonl, in order, as "name" or "name param=value".
std::vector<std::string> ReviewEvents(const TempDir& dir) {
    std::vector<std::string> events;
    // A file that cannot be read counts as empty, so a run that logged nothing yields an empty
    // list instead of an error.
    std::istringstream lines(
        platform::ReadWholeFile(platform::DesktopAnalytics::EventsFileIn(dir.Path())).value_or(""));
    std::string line;
    while (std::getline(lines, line)) {
        platform::AnalyticsEvent e;
        if (!platform::DesktopAnalytics::ParseEventLine(line, e)) continue;
        // Other events of the garden share the file, so names are filtered by substring:
        // "have_good_impression" passes on the first word, "android_review_launch_success" on the
        // second. A new event with either word in its name would show up in the expected lists
        // too.
        if (e.name.find("impression") == std::string::npos && e.name.find("review") == std::string::npos)
            continue;
        std::string text = e.name;
        for (const auto& p : e.parameters) text += " " + p.name + "=" + p.value;
        events.push_back(text);
    }
    return events;
}

// Searches the scenes of the current world and gives null when there is no such component. The
// tests use that null as the sign that a dialog is not open, so a game must be alive when this is
// called.
template <typename T>
T* Find() {
    return platform::World::Current()->Scenes().FindComponent<T>();
}

// Both canvases must be fully opaque and take input again. The comparison with 1.0 is exact, so a
// canvas still fading in, say at 0.98, counts as not given back.
bool ScreenGivenBack() {
    const platform::PanelGroup* header = HeaderCanvas::Inst()->canvasGroup;
    const platform::PanelGroup* buttons = BtnCanvas::Inst()->canvasGroup;
    return header->Alpha() == 1.0f && header->interactable && buttons->Alpha() == 1.0f &&
           buttons->interactable;
}

// The selected command alone is not enough: the brain must also be playing it. The null check
// comes before the key is read because there may be no selected command.
bool HoldsTheRabbit() {
    const Command* command = Brain::Inst()->SelectedCommand();
    return Brain::Inst()->IsPlayingCommand() && command &&
           command->GetCommandKey() == CommandKey::ReviewRequestWait;
}

// The feed button makes the rabbit eat: the garden is playable.
bool RabbitEatsWhenFed(platform::FrameDriver& game) {
    platform::Object* feed = game.GetWorld().Scenes().FindObject("FeedBtn");
    if (!feed) return false;
    // The click goes to the button component itself, not through a screen tap, so this checks what
    // the rabbit does and not whether something covers the button.
    feed->GetComponent<platform::Button>()->Click();
    // The running act finishes first.
    for (int frame = 0; frame < 90; ++frame) {
        // The check follows every single frame, up to 90 of them, so the function returns at the
        // first frame in which eating is selected and does not miss a short act.
        game.Step(1);
        const Command* command = Brain::Inst()->SelectedCommand();
        if (command && command->GetCommandKey() == CommandKey::Eat) return true;
    }
    return false;
}

// Plays the event from the start of the garden to the impression question.
ImpressionsRequestDialog* PoseThenAsk(platform::FrameDriver& game) {
    // The extra 0.1 s carries the run just past the moment of the question: with the 2.5 s and 5 s
    // named in the messages below, 7.6 s in all. The result is null when the event does not play,
    // or when it goes straight to the second question.
    game.StepSeconds(ReviewRequestEvent::CloseUpSeconds + ReviewRequestEvent::PoseSeconds + 0.1);
    return Find<ImpressionsRequestDialog>();
}

// The window is open at its far end: 9.9 minutes still plays and 10.0 does not. A win dated after
// now plays as well, so a clock set back does not lose the request. The completed case is 1 minute
// old, inside the window, so the stored flag alone must stop it.
TEST(ReviewRequest, PlaysWhenTheGardenStartsWithinTenMinutesOfTheRedBowTie) {
    struct Case {
        const char* name;
        std::optional<double> minutesAgo;
        bool completed;
        bool plays;
    } cases[] = {
        {"just won", 0.0, false, true},           {"9.9 minutes ago", 9.9, false, true},
        {"10 minutes ago", 10.0, false, false},   {"an hour ago", 60.0, false, false},
        {"a time after now", -30.0, false, true}, {"no time recorded", std::nullopt, false, false},
        {"already completed", 1.0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Seed(dir, c.minutesAgo, c.completed);
        auto game = Start(dir);
        ReviewRequestEvent* event = ReviewRequestEvent::Inst();
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->IsPlayingEvent, c.plays);
        // The condition is asked again after the event has begun and must still hold, so merely
        // starting the event must not count as completing it.
        EXPECT_EQ(event->ShouldPlayEvent(), c.plays);
        // The brain gets two more frames to take up the waiting command before the rabbit and the
        // screen are looked at.
        game->Step(2);
        EXPECT_EQ(HoldsTheRabbit(), c.plays);
        EXPECT_EQ(ScreenGivenBack(), !c.plays);
        // The full wait also runs in the cases that must not play, so a question that came up late
        // would be caught.
        EXPECT_EQ(PoseThenAsk(*game) != nullptr, c.plays);
    }
}

TEST(ReviewRequest, TheRabbitPosesInTheRedBowTieFacingTheCloseUpThenIsAsked) {
    TempDir dir;
    Seed(dir, 2.0);
    auto game = Start(dir);
    game->Step(1);
    ASSERT_TRUE(HoldsTheRabbit());
    EXPECT_FALSE(ScreenGivenBack());
    Body* body = Body::Inst();
    EXPECT_FALSE(body->GetWearingBowTie().has_value());
    game->StepSeconds(ReviewRequestEvent::CloseUpSeconds - 0.2);
    EXPECT_FALSE(body->GetWearingBowTie().has_value()) << "the bow tie goes on 2.5 s in";
    EXPECT_EQ(EffectHolder::Inst()->particle, nullptr);
    game->StepSeconds(0.3);
    EXPECT_EQ(body->GetWearingBowTie(), Item::ItemKey::BowTieRed);
    EXPECT_NE(EffectHolder::Inst()->particle, nullptr) << "the heart";
    // The 0.3 s taken off is more than the 0.1 s already spent since the bow tie, so this stops
    // about 0.2 s before the question.
    game->StepSeconds(ReviewRequestEvent::PoseSeconds - 0.3);
    EXPECT_EQ(Find<ImpressionsRequestDialog>(), nullptr) << "asked 5 s after the bow tie";
    game->StepSeconds(0.4);
    auto* dialog = Find<ImpressionsRequestDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetObject().Parent(), &PageCanvas::Inst()->GetObject());
    // Seen from the front: the camera stands in front of the rabbit, within 30 degrees of where it faces.
    const glm::vec3 rabbit = body->GetTransform().Position();
    const glm::vec3 camera = PlayerCamera::Inst()->GetTransform().Position();
    glm::vec3 toCamera = camera - rabbit;
    glm::vec3 facing = body->GetTransform().Forward();
    // Height is removed from both vectors so that a camera placed above or below the rabbit does
    // not add to the angle; what counts is the direction on the ground.
    toCamera.y = facing.y = 0.0f;
    // The cosine falls as the angle grows, so "greater than cos 30°", about 0.866, means less than
    // 30 degrees to either side.
    EXPECT_GT(glm::dot(glm::normalize(toCamera), glm::normalize(facing)), std::cos(glm::radians(30.0f)));
    EXPECT_TRUE(HoldsTheRabbit());
}

// Each way through the questions and each answer of the review service: the events in order, the stored
// answers, the completion, and a garden that plays on.
TEST(ReviewRequest, EveryAnswerLogsItsEventsInOrderAndLeavesTheGardenPlayable) {
    // The service pair is the latency in seconds and the step that fails. Rows that never reach
    // the review service leave it at its defaults, and their expected events contain no android
    // entry.
    struct Case {
        const char* name;
        bool good;
        bool review;
        StandInReviewSettings service;
        std::vector<std::string> events;
    } cases[] = {
        {"bad impression", false, false, {}, {"have_bad_impression"}},
        {"good, later", true, false, {}, {"have_good_impression", "review_request_result status=rejected"}},
        {"good, review, launched",
         true,
         true,
         {1.0, Fail::None},
         {"have_good_impression", "review_request_result status=accepted", "android_review_launch_success"}},
        {"good, review, the request fails",
         true,
         true,
         {1.0, Fail::Request},
         {"have_good_impression", "review_request_result status=accepted",
          "android_review_request_error error_code=ErrorRequestingFlow"}},
        {"good, review, no store",
         true,
         true,
         {1.0, Fail::NoStore},
         {"have_good_impression", "review_request_result status=accepted",
          "android_review_request_error error_code=PlayStoreNotFound"}},
        {"good, review, the launch fails",
         true,
         true,
         {1.0, Fail::Launch},
         {"have_good_impression", "review_request_result status=accepted",
          "android_review_launch_error error_code=ErrorLaunchingFlow"}},
        {"good, review, never answered",
         true,
         true,
         {1.0, Fail::Never},
         {"have_good_impression", "review_request_result status=accepted"}},
        {"good, review, answered after a minute",
         true,
         true,
         {60.0, Fail::None},
         {"have_good_impression", "review_request_result status=accepted", "android_review_launch_success"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Seed(dir, 1.0);
        auto game = Start(dir, c.service);
        ImpressionsRequestDialog* impression = PoseThenAsk(*game);
        ASSERT_NE(impression, nullptr);
        (c.good ? impression->goodBtn : impression->badBtn)->Click();
        // A dialog shown in a frame wires its buttons in the next one.
        game->Step(2);
        EXPECT_EQ(Find<ImpressionsRequestDialog>(), nullptr) << "closed by its answer";
        // The default of -1 keeps "nothing stored" apart from a stored 0, so a bad impression has
        // to be written and not just be missing.
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::appImpressionIsGood, -1), c.good ? 1 : 0);
        if (c.good) {
            ReviewRequestDialog* request = Find<ReviewRequestDialog>();
            ASSERT_NE(request, nullptr);
            EXPECT_TRUE(ReviewRequestEvent::Inst()->IsPlayingEvent);
            (c.review ? request->reviewBtn : request->laterBtn)->Click();
            game->Step(1);
            EXPECT_EQ(Find<ReviewRequestDialog>(), nullptr);
            EXPECT_EQ(PlayerPrefs::GetInt(Keys::reviewRequestIsAccepted, -1), c.review ? 1 : 0);
            // The first step ends 0.2 s short of the wait after the answer and the second 0.1 s
            // past it. The rabbit is held until then, whatever the service answers, even in the
            // row where it never does.
            game->StepSeconds(ReviewRequestEvent::AfterReviewSeconds - 0.2);
            EXPECT_TRUE(ReviewRequestEvent::Inst()->IsPlayingEvent) << "3 s after the answer";
            EXPECT_TRUE(HoldsTheRabbit());
            game->StepSeconds(0.3);
        } else {
            // A bad impression ends the event within three frames of the click. The wait after the
            // review answer does not apply here, so the checks below hold without stepping
            // further.
            game->Step(1);
            EXPECT_EQ(Find<ReviewRequestDialog>(), nullptr) << "a bad impression skips the review question";
            EXPECT_FALSE(PlayerPrefs::HasKey(Keys::reviewRequestIsAccepted));
        }
        EXPECT_FALSE(ReviewRequestEvent::Inst()->IsPlayingEvent);
        EXPECT_TRUE(PlayerPrefsUtils::LoadBool(Keys::reviewRequestIsCompleted, false));
        EXPECT_TRUE(ScreenGivenBack());
        // Letting the rabbit go takes effect in the brain's own update, so two frames pass between
        // the end of the event and this check.
        game->Step(2);
        EXPECT_FALSE(HoldsTheRabbit());
        EXPECT_TRUE(RabbitEatsWhenFed(*game));
        // Whatever the service does later is only logged.
        game->StepSeconds(2.0 * c.service.latencySeconds + 1.0);
        // The wait before this is twice the latency plus a second, 121 s for the one-minute row,
        // which leaves room for both a slow request and a slow launch. The whole list is compared,
        // so a missing, doubled or reordered event fails.
        EXPECT_EQ(ReviewEvents(dir), c.events);
        // An error ends the flow just as a launch does. It is still running only where the player
        // accepted and the service stays silent, and the garden has been playable all the same.
        EXPECT_EQ(InAppReviewFlow::Inst()->IsRunning(), c.review && c.service.fail == Fail::Never);
    }
}

TEST(ReviewRequest, TheReviewFlowGoesOnAfterTheGardenIsLeft) {
    TempDir dir;
    Seed(dir, 1.0);
    auto game = Start(dir, {5.0, Fail::None});
    PoseThenAsk(*game)->goodBtn->Click();
    game->Step(2);
    Find<ReviewRequestDialog>()->reviewBtn->Click();
    // 4 s lies between the 3 s after which the event ends and the 5 s the service needs, so the
    // request is completed while the flow is still waiting for its answer.
    game->StepSeconds(4.0);
    ASSERT_TRUE(PlayerPrefsUtils::LoadBool(Keys::reviewRequestIsCompleted, false));
    // Loading the puzzle takes the garden away with the flow still pending. The 4 s before and the
    // 8 s after make 12 s, enough for two waits of 5 s, so the launch event must arrive from a
    // flow that outlived the scene.
    game->GetWorld().Scenes().LoadScene("Puzzle");
    game->StepSeconds(8.0);
    EXPECT_EQ(ReviewEvents(dir).back(), "android_review_launch_success");
}

// What is on the disk at a moment of the run, as a kill would leave it: a copy of the data directory.
void CopyDataDir(const TempDir& from, const TempDir& to) {
    // The target directory already exists, so the contents are merged into it: subdirectories are
    // followed, and a file of the same name is replaced.
    std::filesystem::copy(
        from.Path(), to.Path(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

TEST(ReviewRequest, AKillMidEventNeitherAsksAnAnswerAgainNorLosesTheQuestions) {
    // The stages are in the order a player passes them, and each includes the steps of the ones
    // before. Completion is already stored with the review answer, not at the end of the wait that
    // follows, so a kill during that wait does not bring the request back.
    enum class KilledAt { Posing, ImpressionAsked, ImpressionAnsweredGood, ReviewAnswered, Completed };
    struct Case {
        const char* name;
        KilledAt at;
        bool playsAgain;
        bool asksImpression;  // on the next start
    } cases[] = {
        {"while posing", KilledAt::Posing, true, true},
        {"at the impression question", KilledAt::ImpressionAsked, true, true},
        {"after a good impression", KilledAt::ImpressionAnsweredGood, true, false},
        {"after the review answer", KilledAt::ReviewAnswered, false, false},
        {"after the end", KilledAt::Completed, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, killed;
        Seed(dir, 1.0);
        {
            auto game = Start(dir);
            // Past the store's own flush, so the flag set at the start is on the disk.
            game->StepSeconds(c.at == KilledAt::Posing ? 3.0 : 0.0);
            if (c.at != KilledAt::Posing) {
                ImpressionsRequestDialog* impression = PoseThenAsk(*game);
                ASSERT_NE(impression, nullptr);
                if (c.at != KilledAt::ImpressionAsked) {
                    impression->goodBtn->Click();
                    game->Step(2);
                }
                if (c.at == KilledAt::ReviewAnswered || c.at == KilledAt::Completed) {
                    Find<ReviewRequestDialog>()->laterBtn->Click();
                    game->Step(1);
                }
                if (c.at == KilledAt::Completed)
                    game->StepSeconds(ReviewRequestEvent::AfterReviewSeconds + 0.1);
            }
            // The copy is taken while the first game is still alive. Whatever that game would
            // write while shutting down is therefore not in it, and the next start sees just what
            // had reached the disk.
            CopyDataDir(dir, killed);
        }
        // Started again an hour later, past the ten minutes.
        auto game = Start(killed, {}, testing::TestClockStart + 3600);
        // The bow tie is now 61 minutes old, far outside the window, so an event that plays again
        // does so because of its stored progress and not because of the time of the win.
        EXPECT_EQ(ReviewRequestEvent::Inst()->IsPlayingEvent, c.playsAgain);
        // Read as "completed exactly when it does not play again": the two booleans must differ.
        EXPECT_TRUE(PlayerPrefsUtils::LoadBool(Keys::reviewRequestIsCompleted, false) != c.playsAgain);
        if (!c.playsAgain) {
            // 10 s is longer than the 7.6 s after which a playing event would have asked.
            game->StepSeconds(10.0);
            EXPECT_EQ(Find<ImpressionsRequestDialog>(), nullptr);
            EXPECT_EQ(Find<ReviewRequestDialog>(), nullptr);
            EXPECT_TRUE(ScreenGivenBack());
            continue;
        }
        ImpressionsRequestDialog* impression = PoseThenAsk(*game);
        // The pose plays again in both cases. If the impression was answered before the kill, the
        // review question takes the place of the first one at the end of it, which is why it is
        // already open below without a click.
        EXPECT_EQ(impression != nullptr, c.asksImpression);
        if (impression) {
            impression->goodBtn->Click();
            game->Step(2);
        }
        ReviewRequestDialog* request = Find<ReviewRequestDialog>();
        ASSERT_NE(request, nullptr);
        request->reviewBtn->Click();
        game->StepSeconds(ReviewRequestEvent::AfterReviewSeconds + 3.0);
        EXPECT_TRUE(PlayerPrefsUtils::LoadBool(Keys::reviewRequestIsCompleted, false));
        // The events file was copied along with the settings. After a kill past the good
        // impression, the first entry comes from the first run and the other two from the second;
        // in the earlier stages all three come from the second.
        EXPECT_EQ(ReviewEvents(killed),
                  (std::vector<std::string>{"have_good_impression", "review_request_result status=accepted",
                                            "android_review_launch_success"}))
            << "the impression logged once, before the kill or after it";
    }
}

TEST(ReviewRequest, ACompletedEventNeverPlaysAgainEvenAfterANewItem) {
    TempDir dir;
    Seed(dir, 1.0);
    {
        auto game = Start(dir);
        PoseThenAsk(*game)->badBtn->Click();
        game->Step(2);
        ASSERT_TRUE(PlayerPrefsUtils::LoadBool(Keys::reviewRequestIsCompleted, false));
    }
    // A later time recorded by hand (the puzzle records none once the request is completed).
    {
        // The store is opened between two games, after the first has been destroyed at the end of
        // its block, so no running game can overwrite the edited time.
        platform::SettingsStore store(dir.Path(), testing::TestClockStart);
        platform::FakeClock clock(testing::TestClockStart + 60);
        store.SetString(Keys::dateTimeOfFirstItemAcquisition,
                        std::to_string(platform::DateTime::Now(clock).ToBinary(clock)));
        ASSERT_TRUE(store.Save());
    }
    // The win is recorded at +60 s and the game starts at +120 s, so it is one minute old and well
    // inside the window. Completion must outweigh it.
    auto game = Start(dir, {}, testing::TestClockStart + 120);
    EXPECT_FALSE(ReviewRequestEvent::Inst()->IsPlayingEvent);
    EXPECT_EQ(PoseThenAsk(*game), nullptr);
    EXPECT_EQ(ReviewEvents(dir), std::vector<std::string>{"have_bad_impression"});
}

}  // namespace
}  // namespace quill
