// The shared dialogs: panel fades, the scene cover, the spinner's cancel button, the error and reward dialogs
// and the sky's stages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "garden_ui/canvas_fader.h"
#include "garden_ui/error_dialog.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/item_dialog.h"
#include "garden_ui/scene_change_loading.h"
#include "garden_ui/sky_back_controller.h"
#include "garden_ui/spinner_canvas.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "services/event_log.h"
#include "test_support.h"

namespace quill {
namespace {

using platform::Object;

// Steps the shared dialogs through time and checks when they appear, fade, report and go away. The
// fader tests use a bare scene with one panel; the others start the game in a scene that holds
// what they need: Puzzle for the cover, Garden for the spinner and the two dialogs, ThreeMatch for
// the sky. Step counts frames and StepSeconds seconds, and the frame counts below rest on thirty
// frames a second. The error and item dialogs are instantiated from templates by the tests
// themselves, so a page canvas must be up first for the item dialog.
TEST(CanvasFader, BeginAddsAFaderOnlyWhenTheTargetHasNone) {
    testing::Engine e;
    Object* o = e.Create("Panel");
    CanvasFader* first = CanvasFader::Begin(*o, true, 1.0f);
    // The bool picks the direction: true fades out, false fades in. The reused fader takes the new
    // direction and sets the starting alpha at once, with no frame stepped.
    CanvasFader* second = CanvasFader::Begin(*o, false, 1.0f);
    EXPECT_EQ(first, second);
    EXPECT_EQ(o->GetComponent<platform::PanelGroup>()->Alpha(), 0.0f) << "a fade-in starts from 0";
}

// A real-time fade ignores a paused game; a scaled one waits for it.
TEST(CanvasFader, ARealTimeFadeEndsAfterOneRealSecondEvenWithTheGamePaused) {
    struct Case {
        bool ignoreTimeScale;
        bool finishes;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        testing::Engine e;
        // Scaled time stands still at 0, so a fade that follows it makes no progress however many
        // frames run.
        e.world.Time().timeScale = 0.0;
        Object* o = e.Create("Panel");
        int finished = 0;
        CanvasFader* fader = CanvasFader::Begin(*o, true, 1.0f, c.ignoreTimeScale, [&] { ++finished; });
        // 29 frames are 0.97 s, just short of the one-second fade; the thirtieth completes it.
        e.Step(29);
        EXPECT_EQ(finished, 0);
        e.Step(1);
        EXPECT_EQ(finished, c.finishes ? 1 : 0) << "ignoreTimeScale " << c.ignoreTimeScale;
        e.Step(30);
        EXPECT_EQ(finished, c.finishes ? 1 : 0) << "the callback runs once";
        // A finished fader switches itself off. The paused one stays enabled in FadeOut, ready to
        // go on once time runs again.
        EXPECT_EQ(fader->Enabled(), !c.finishes);
        EXPECT_EQ(fader->State(),
                  c.finishes ? CanvasFader::FadeState::None : CanvasFader::FadeState::FadeOut);
    }
}

TEST(CanvasFader, AZeroDurationFinishesInItsFirstFrameAndACallbackMayStartTheNextFade) {
    testing::Engine e;
    Object* o = e.Create("Panel");
    std::vector<std::string> trace;
    // The callback starts a new fade on the very fader that is calling it. The finished fade must
    // therefore be cleared before the call, or clearing it afterwards would wipe out the new one.
    CanvasFader::Begin(*o, false, 0.0f, true, [&] {
        trace.push_back("in");
        CanvasFader::Begin(*o, true, 0.0f, true, [&] { trace.push_back("out"); });
    });
    // The inner fade also lasts zero seconds, yet it waits for the next frame, so a chain of such
    // fades cannot loop within one.
    e.Step(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"in"}));
    e.Step(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"in", "out"}));
    EXPECT_EQ(o->GetComponent<platform::PanelGroup>()->Alpha(), 0.0f);
}

TEST(SceneChangeLoading, TheCoverShowsFadesFromHalfASecondInAndIsGoneAfterOneMoreSecond) {
    auto game = testing::MakeGame(testing::GameOptions());
    ASSERT_TRUE(game->Start("Puzzle"));
    SceneChangeLoading* cover = SceneChangeLoading::Inst();
    ASSERT_NE(cover, nullptr);
    Object& object = cover->GetObject();
    EXPECT_TRUE(object.Child(0)->ActiveSelf());
    // 16 frames are 0.53 s, when the cover is still opaque. Ten more reach 0.87 s, inside the
    // fade, and thirty more 1.87 s, past its end at about 1.5 s.
    game->Step(16);
    EXPECT_EQ(object.GetComponent<platform::PanelGroup>()->Alpha(), 1.0f);
    game->Step(10);
    EXPECT_LT(object.GetComponent<platform::PanelGroup>()->Alpha(), 1.0f);
    game->Step(30);
    EXPECT_EQ(SceneChangeLoading::TryInst(), nullptr);
    // The true argument makes the search include inactive objects, so null means the cover is
    // destroyed and not merely hidden.
    EXPECT_EQ(game->GetWorld().Scenes().FindObject("SceneChangeLoading", true), nullptr);
}

TEST(SpinnerCanvas, TheCancelButtonComesAfterTenSecondsUnlessHiddenBeforeAndCancelLogs) {
    auto game = testing::MakeGame(testing::GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(1);
    SpinnerCanvas* spinner = SpinnerCanvas::Inst();
    ASSERT_NE(spinner, nullptr);
    Object& cancel = spinner->forceCancelBtn->GetObject();
    EXPECT_FALSE(spinner->IsShowing());
    spinner->Show();
    EXPECT_TRUE(spinner->IsShowing());
    game->StepSeconds(9.0);
    spinner->Hide();
    // This passes the tenth second counted from the first Show, so a wait that Hide had not
    // stopped would run out here.
    game->StepSeconds(5.0);
    EXPECT_FALSE(cancel.ActiveInHierarchy()) << "hidden at 9 s: no cancel button later";
    spinner->Show();
    // The old wait must not have left the button switched on. 9.9 s stays under the new limit and
    // 0.2 s more makes 10.1 s.
    game->StepSeconds(9.9);
    EXPECT_FALSE(cancel.ActiveInHierarchy()) << "a new show waits a fresh 10 s";
    game->StepSeconds(0.2);
    EXPECT_TRUE(cancel.ActiveInHierarchy());
    // Emptied so that the count below holds this one click and no earlier event.
    EventLog::Clear();
    spinner->forceCancelBtn->Click();
    EXPECT_FALSE(spinner->IsShowing());
    EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "cancel_load_spinner"), 1);
}

TEST(ErrorDialog, TheRegisteredTemplateOpensAndItsButtonClosesIt) {
    auto game = testing::MakeGame(testing::GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    auto& world = game->GetWorld();
    const platform::Template* tmpl = world.GetResources().LoadTemplate("ErrorDialog");
    ASSERT_NE(tmpl, nullptr);
    // Without a page canvas the dialog is instantiated with no parent.
    Object* dialog =
        world.Scenes().Instantiate(*tmpl, PageCanvas::Inst() ? &PageCanvas::Inst()->GetObject() : nullptr);
    game->Step(1);
    auto* error = dialog->GetComponent<ErrorDialog>();
    ASSERT_NE(error, nullptr);
    error->closeBtn->Click();
    // The frame between click and lookup leaves room for a removal that is put off until the frame
    // runs.
    game->Step(1);
    EXPECT_EQ(world.Scenes().FindObject("ErrorDialog", true), nullptr);
}

// A started Garden with one item dialog on its page canvas, not yet shown. The dialog pointer is
// dead once a test has closed the dialog.
struct ItemDialogGame {
    std::unique_ptr<platform::FrameDriver> game = testing::MakeGame(testing::GameOptions());
    ItemDialog* dialog = nullptr;

    ItemDialogGame() {
        // EXPECT, because a fatal assertion returns from its function and cannot be used in a
        // constructor.
        EXPECT_TRUE(game->Start("Garden"));
        game->Step(1);
        auto& world = game->GetWorld();
        Object* o = world.Scenes().Instantiate(*world.GetResources().LoadTemplate("ItemDialog"),
                                               &PageCanvas::Inst()->GetObject());
        dialog = o->GetComponent<ItemDialog>();
    }
    int GetGiftPlays() const {
        int n = 0;
        // The comparison adds 1 for a matching clip and 0 otherwise.
        for (const auto& p : platform::AudioMixer::Get().RecentPlays()) n += p.clip == "GetGift";
        return n;
    }
};

TEST(ItemDialog, ANoDelayShowComesWithTheGiftSoundInTheNextFrame) {
    ItemDialogGame g;
    // The mixer is reached through a global accessor, so plays from before this point would be
    // counted too.
    platform::AudioMixer::Get().ClearRecentPlays();
    g.dialog->StartRoutine(g.dialog->DelayShowDialog(0.0f));
    // Even a delay of 0 shows nothing inside StartRoutine; panel and sound arrive together in the
    // next frame.
    EXPECT_FALSE(g.dialog->dialog->ActiveSelf());
    EXPECT_EQ(g.GetGiftPlays(), 0);
    g.game->Step(1);
    EXPECT_TRUE(g.dialog->dialog->ActiveSelf());
    EXPECT_EQ(g.GetGiftPlays(), 1);
}

// Through the wait nothing behind reacts to taps, but the screen dims only when the panel comes.
TEST(ItemDialog, ADelayedShowWaitsItsSecondsWithoutDimmingTheScreen) {
    ItemDialogGame g;
    g.dialog->StartRoutine(g.dialog->DelayShowDialog(1.5f));
    // Two images share the work. This one, on the dialog's root, takes taps while fully
    // transparent; the one on the inner panel does the dimming and is unseen as long as that panel
    // is inactive.
    auto* catcher = g.dialog->GetObject().GetComponent<platform::Image>();
    ASSERT_NE(catcher, nullptr);
    EXPECT_TRUE(catcher->raycastTarget);
    EXPECT_EQ(catcher->Alpha(), 0.0f);
    auto* dim = g.dialog->dialog->GetComponent<platform::Image>();
    ASSERT_NE(dim, nullptr);
    EXPECT_GT(dim->Alpha(), 0.0f);
    // 44 frames are 1.47 s; the next one reaches 1.5 s.
    g.game->Step(44);
    EXPECT_FALSE(g.dialog->dialog->ActiveSelf());
    g.game->Step(1);
    EXPECT_TRUE(g.dialog->dialog->ActiveSelf());
}

TEST(ItemDialog, ClosingNotifiesEverySubscriberOnceInOrderThenDestroysIt) {
    for (bool subscribed : {true, false}) {
        ItemDialogGame g;
        std::vector<std::string> heard;
        if (subscribed) {
            // The prefixes record which handler was called and in what order.
            g.dialog->CloseBtnCompleteHandler.AddUnowned(
                [&](const std::string& s) { heard.push_back("a:" + s); });
            g.dialog->CloseBtnCompleteHandler.AddUnowned(
                [&](const std::string& s) { heard.push_back("b:" + s); });
        }
        g.game->Step(1);
        g.dialog->closeBtn->Click();
        // The second click comes in the same frame, while the dialog still exists, and must not
        // notify again.
        g.dialog->closeBtn->Click();
        g.game->Step(1);
        EXPECT_EQ(heard,
                  subscribed ? (std::vector<std::string>{"a:Close", "b:Close"}) : std::vector<std::string>{});
        EXPECT_EQ(g.game->GetWorld().Scenes().FindObject("ItemDialog", true), nullptr);
    }
}

TEST(SkyBackController, EachStageFadesTheFrontImageOnceAndResetBringsThemBack) {
    auto game = testing::MakeGame(testing::GameOptions());
    ASSERT_TRUE(game->Start("ThreeMatch"));
    game->Step(1);
    SkyBackController* sky = SkyBackController::Inst();
    ASSERT_NE(sky, nullptr);
    ASSERT_TRUE(sky->daytimeImage->sprite) << "the sky pictures are generated";
    EXPECT_EQ(sky->currentStage, SkyBackController::Stage::Daytime);
    sky->ChangeStage(SkyBackController::Stage::Twilight);
    game->StepSeconds(0.5);
    // Asking again for the current stage must not restart the fade. 0.5 s and 0.6 s make 1.1 s,
    // enough for the first fade, while a restarted one would be just 0.6 s in.
    sky->ChangeStage(SkyBackController::Stage::Twilight);
    game->StepSeconds(0.6);
    EXPECT_EQ(sky->daytimeImage->Alpha(), 0.0f);
    EXPECT_EQ(sky->twilightImage->Alpha(), 1.0f);
    sky->ChangeStage(SkyBackController::Stage::Night);
    game->StepSeconds(1.1);
    EXPECT_EQ(sky->twilightImage->Alpha(), 0.0f);
    EXPECT_EQ(sky->nightImage->Alpha(), 1.0f) << "night is never touched";
    // Reset restores both alphas at once, with no frame stepped, but leaves the current stage at
    // Night.
    sky->Reset();
    EXPECT_EQ(sky->daytimeImage->Alpha(), 1.0f);
    EXPECT_EQ(sky->twilightImage->Alpha(), 1.0f);
    EXPECT_EQ(sky->currentStage, SkyBackController::Stage::Night);
}

}  // namespace
}  // namespace quill
