// A three-match round through the frame loop: the clock and sky, a whole round of injected drags, the
// finish after a running chain, the graded result and the replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "events/event_status.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/scene_changer.h"
#include "garden_ui/error_dialog.h"
#include "garden_ui/sky_back_controller.h"
#include "garden_ui/spinner_canvas.h"
#include "minigames/threematch/guide_panel.h"
#include "minigames/threematch/score_dialog.h"
#include "minigames/threematch/score_dialog_replay_btn.h"
#include "minigames/threematch/score_manager.h"
#include "minigames/threematch/time_observer.h"
#include "minigames/threematch/ui_manager.h"
#include "platform/device/reachability.h"
#include "platform/render/renderers.h"
#include "platform/sdk/advertising.h"
#include "platform/tween/counter_tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progression/item_manager.h"
#include "services/event_log.h"
#include "services/rewarded_ad_loader.h"
#include "threematch_scene.h"

namespace quill {
namespace {

using quill::testing::ThreeMatchScene;
using Stage = SkyBackController::Stage;

std::string TimerText() {
    return UIManager::Inst()->timerText->text;
}

// Steps are counted at 30 frames a second. The clock runs for 31 s, since 30 and 0 each get a
// second of their own: the final checks come 1 + 778 + 2 + 33 + 95 + 30 = 939 frames, or 31.3 s,
// into play.
TEST(ThreeMatchRound, TheClockShowsThirtyThenZeroAndTheSkyTurnsAtFiveAndZero) {
    ThreeMatchScene scene;
    SkyBackController* sky = SkyBackController::Inst();
    EXPECT_FLOAT_EQ(sky->daytimeImage->Alpha(), 1.0f);
    GuidePanel::Inst()->TapStartBtn();
    // Play begins 3.1 s after the tap: 93 frames.
    scene.Step(92);
    EXPECT_FALSE(scene.board()->IsPlayingGame);
    scene.Step(1);
    EXPECT_TRUE(scene.board()->IsPlayingGame);
    EXPECT_TRUE(TimeObserver::Inst()->isPlayingCountdown);
    scene.Step(1);
    EXPECT_EQ(TimerText(), "30");
    // 26 s in, 5 s left: twilight.
    scene.Step(26 * 30 - 2);
    EXPECT_EQ(sky->currentStage, Stage::Daytime);
    scene.Step(2);
    EXPECT_EQ(sky->currentStage, Stage::Twilight);
    scene.Seconds(1.1);
    EXPECT_FLOAT_EQ(sky->daytimeImage->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(sky->twilightImage->Alpha(), 1.0f);
    // The last second shows 0; then night, and the round is over.
    scene.Step(3 * 30 + 5);
    EXPECT_EQ(TimerText(), "0");
    EXPECT_FALSE(TimeObserver::Inst()->IsGameOver);
    scene.Step(30);
    EXPECT_TRUE(TimeObserver::Inst()->IsGameOver);
    EXPECT_EQ(sky->currentStage, Stage::Night);
    EXPECT_FALSE(scene.board()->IsPlayingGame);
    EXPECT_FALSE(scene.board()->m_playerInputEnabled);
}

// Every legal swap of the board that lines something up, found by trying them on a copy.
std::vector<std::pair<glm::ivec2, glm::ivec2>> ScoringSwaps(const std::vector<std::string>& rows) {
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    // Rows come top first while board y counts up from the bottom, so y is flipped: with h = 7, y
    // = 0 reads row 6. The swap below has to use the same flip.
    auto at = [&](const std::vector<std::string>& g, int x, int y) { return g[h - 1 - y][x]; };
    // Counts equal letters outwards from the cell in both directions, along the row first and then
    // the column. The cell itself is the starting 1, so a piece dropped between two of its colour
    // gives 1 + 1 + 1 = 3.
    auto lineAt = [&](const std::vector<std::string>& g, int x, int y) {
        const char c = at(g, x, y);
        int run = 1;
        for (int i = x + 1; i < w && at(g, i, y) == c; ++i) ++run;
        for (int i = x - 1; i >= 0 && at(g, i, y) == c; --i) ++run;
        if (run >= 3) return true;
        run = 1;
        for (int j = y + 1; j < h && at(g, x, j) == c; ++j) ++run;
        for (int j = y - 1; j >= 0 && at(g, x, j) == c; --j) ++run;
        return run >= 3;
    };
    std::vector<std::pair<glm::ivec2, glm::ivec2>> found;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // Stepping only right and up visits each neighbouring pair once; left and down would
            // list the same swaps again.
            for (const glm::ivec2 d : {glm::ivec2(1, 0), glm::ivec2(0, 1)}) {
                const glm::ivec2 a(x, y), b = a + d;
                if (b.x >= w || b.y >= h) continue;
                // Each trial gets a fresh copy, so one swap never shows up in the next.
                std::vector<std::string> g = rows;
                std::swap(g[h - 1 - a.y][a.x], g[h - 1 - b.y][b.x]);
                // Testing the two moved cells is enough, because a line made by the swap must pass
                // through one of them. Lines that already stood elsewhere are not reported.
                if (lineAt(g, a.x, a.y) || lineAt(g, b.x, b.y)) found.push_back({a, b});
            }
        }
    }
    return found;
}

// A whole round played with drags from a fixed seed: a scoring swap when the board has one (else any
// swap), the invariants checked after every move, then the finish and the result.
TEST(ThreeMatchRound, AWholeRoundOfDragsKeepsTheBoardWholeAndTheScoreTheSumOfItsChains) {
    ThreeMatchScene scene(2027);
    ItemManager* items = ItemManager::Inst();
    ASSERT_NE(items, nullptr);
    scene.StartRound();
    Board* board = scene.board();
    ScoreManager* score = ScoreManager::Inst();
    // The raw output of mt19937 is fixed by the C++ standard, so taking it modulo the range gives
    // the same choices with any library, which the standard distributions do not promise.
    std::mt19937 pick(99);
    int expected = 0, moves = 0, scoredChains = 0;
    int lastDeleted = 0, lastCombo = 0, lastTotal = 0;
    // Books each chain as the score manager saw it in the frame before it was scored.
    auto watch = [&] {
        if (score->totalScore != lastTotal) {
            expected += ScoreManager::ChainScore(lastDeleted, lastCombo);
            ++scoredChains;
            lastTotal = score->totalScore;
        }
        lastDeleted = score->deletedPieceCount;
        lastCombo = score->ComboCount;
    };
    while (!TimeObserver::Inst()->IsGameOver) {
        const auto rows = scene.Rows();
        auto swaps = ScoringSwaps(rows);
        glm::ivec2 a, b;
        if (!swaps.empty()) {
            std::tie(a, b) = swaps[pick() % swaps.size()];
        } else {
            // x stops at 5 so that the right-hand neighbour, at most 6, is still on the seven-wide
            // board; y may be any row from 0 to 6.
            a = {static_cast<int>(pick() % 6), static_cast<int>(pick() % 7)};
            b = a + glm::ivec2(1, 0);
        }
        // Drag steps three frames of its own, for the press, the move and the lift, so the watch
        // below first sees the board after the lift.
        scene.Drag({a, b});
        ++moves;
        watch();
        // Waits for both signs of rest, input enabled and no matching under way. The cap of 600
        // frames is 20 s, which keeps a stuck chain from hanging the test.
        for (int i = 0; i < 600 && !(board->m_playerInputEnabled && !board->isMatchingProcess); ++i) {
            scene.Step();
            watch();
            if (!board->IsPlayingGame) break;
        }
        // Time may run out in the middle of a chain, when cells can be empty and the score is not
        // yet added, so the checks below are skipped and the chain is drained after the loop.
        if (!board->IsPlayingGame) break;
        // The chain has ended: no empty cell, no line left, the score the sum of the chains.
        for (const std::string& row : scene.Rows()) ASSERT_EQ(row.find('.'), std::string::npos);
        ASSERT_TRUE(board->FindAllMatches().empty());
        ASSERT_EQ(score->totalScore, expected);
    }
    // The round's end: any chain finishes and is scored before the finish ribbon.
    for (int i = 0; i < 300 && board->isMatchingProcess; ++i) {
        scene.Step();
        watch();
    }
    // One extra frame lets the watch book a total that changes only after isMatchingProcess has
    // dropped.
    scene.Step();
    watch();
    EXPECT_EQ(score->totalScore, expected);
    // These two floors keep the test from passing on a round in which hardly anything was moved or
    // scored.
    EXPECT_GT(scoredChains, 5);
    EXPECT_GT(moves, 10);
    // Finish ribbon (4.1 s after the 0.5 s pause), then the dialog counts up over 1 s and pays.
    scene.Seconds(0.5 + 4.1 + 0.2);
    ScoreDialog* dialog = GuidePanel::Inst()->scoreDialog.Get();
    ASSERT_NE(dialog, nullptr);
    scene.Seconds(1.2);
    EXPECT_EQ(dialog->scoreText->text, platform::FormatThousands(expected));
    // The grade comes from the dialog's own rule, so this checks that the payout agrees with the
    // grade; the score limits themselves are pinned by the ScoreDialog test below.
    const ScoreDialog::Reward reward = dialog->RewardFor(expected);
    EXPECT_EQ(items->amountOfProvidedHeart, reward == ScoreDialog::Reward::Heart20    ? 20
                                            : reward == ScoreDialog::Reward::Hearts40 ? 40
                                                                                      : 0);
    EXPECT_EQ(items->amountOfProvidedPuzzlePiece, reward == ScoreDialog::Reward::PuzzlePiece1    ? 1
                                                  : reward == ScoreDialog::Reward::PuzzlePieces3 ? 3
                                                                                                 : 0);
}

TEST(ThreeMatchRound, AChainRunningAtTimeOutIsScoredBeforeTheFinish) {
    ThreeMatchScene scene;
    scene.StartRound();
    Board* board = scene.board();
    // Two groups: a chain of at least 1.8 s, started 0.3 s before the end.
    scene.Seconds(31.0 - 0.3);
    scene.Lay({"BPWYRBP", "WYRBPWY", "RBPWYRB", "PWYRBPW", "WPRPBWR", "YYBPYPR", "BBYRBPW"});
    // The bottom rows are YYBPYPR above BBYRBPW. Swapping the B at (2, 1) with the Y at (2, 0)
    // completes YYY in one row and BBB in the other, six pieces in two groups.
    board->SwitchTiles(board->TileAt(2, 1), board->TileAt(2, 0));
    // Time runs out within this half second, while the chain is still clearing.
    scene.Seconds(0.5);
    ASSERT_TRUE(TimeObserver::Inst()->IsGameOver);
    EXPECT_TRUE(board->isMatchingProcess);
    platform::Image* ribbon = GuidePanel::Inst()->finishIconImage.Get();
    int chainEndedAt = -1, ribbonAt = -1;
    for (int frame = 0; frame < 200 && ribbonAt < 0; ++frame) {
        scene.Step();
        // The chain is looked at before the ribbon, so if both change in one frame both are
        // recorded before the loop ends.
        if (chainEndedAt < 0 && !board->isMatchingProcess) chainEndedAt = frame;
        if (ribbon->GetObject().ActiveInHierarchy()) ribbonAt = frame;
    }
    ASSERT_GE(chainEndedAt, 0);
    // Also fails if the ribbon never appears, because ribbonAt is then still -1 and chainEndedAt
    // is at least 0.
    EXPECT_GE(ribbonAt, chainEndedAt);
    // Six pieces and a combo of two are the least this swap can earn; falling pieces may add more,
    // hence no exact value.
    EXPECT_GE(ScoreManager::Inst()->totalScore, ScoreManager::ChainScore(6, 2));
}

// Leaving mid-chain (or mid-swap, or mid-countdown) frees the board with its routines and moves, and the
// garden loads as usual.
TEST(ThreeMatchRound, LeavingAtAnyMomentOfAChainStopsItCleanly) {
    // The latest moment, 40 frames or 1.33 s, is still inside the chain of at least 1.8 s that
    // this layout starts.
    for (int framesIn : {1, 3, 12, 30, 40}) {
        SCOPED_TRACE(framesIn);
        ThreeMatchScene scene;
        scene.StartRound();
        scene.Lay({"BPWYRBP", "WYRBPWY", "RBPWYRB", "PWYRBPW", "WPRPBWR", "YYBPYPR", "BBYRBPW"});
        Board* board = scene.board();
        board->SwitchTiles(board->TileAt(2, 1), board->TileAt(2, 0));
        scene.Step(framesIn);
        SceneChanger::ChangeScene(SceneType::Garden);
        scene.Step(3);
        // The board pointer taken above is dead by now, so the check asks for the instance instead
        // of touching it.
        EXPECT_EQ(Board::TryInst(), nullptr);
        EXPECT_EQ(scene.world().Scenes().ActiveScene()->Name(), "Garden");
    }
}

TEST(ScoreDialog, GradesGiveTheirRewardsAndTheBarItsMarks) {
    struct Case {
        int score;
        float bar;
        int hearts, pieces;
    };
    // The bar is score / 5000: 1500 gives 0.3 and 6000 gives 1.2. The scores 1499 and 1500 sit on
    // either side of the first reward.
    const Case cases[] = {{0, 0.0f, 0, 0},     {1499, 1499 * 0.3f / 1500, 0, 0},
                          {1500, 0.3f, 20, 0}, {2500, 0.5f, 40, 0},
                          {3500, 0.7f, 0, 1},  {5000, 1.0f, 0, 3},
                          {6000, 1.2f, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        ThreeMatchScene scene;
        ItemManager* items = ItemManager::Inst();
        // The total has to be in place before the dialog opens, since the dialog grades it.
        ScoreManager::Inst()->totalScore = c.score;
        GuidePanel::Inst()->ShowScoreDialog();
        ScoreDialog* dialog = GuidePanel::Inst()->scoreDialog.Get();
        ASSERT_NE(dialog, nullptr);
        EXPECT_NEAR(dialog->CalcSliderValue(c.score), c.bar, 1e-5f);
        scene.Seconds(1.1);
        EXPECT_EQ(items->amountOfProvidedHeart, c.hearts);
        EXPECT_EQ(items->amountOfProvidedPuzzlePiece, c.pieces);
        EXPECT_EQ(items->shouldProvideHeart, c.hearts > 0);
        EXPECT_EQ(items->shouldProvidePuzzlePiece, c.pieces > 0);
        EXPECT_EQ(dialog->rewardBoxCover->GetObject().ActiveSelf(), c.hearts + c.pieces == 0);
        EXPECT_EQ(dialog->rewardItemIcon->GetObject().ActiveSelf(), c.hearts + c.pieces > 0);
        // CalcSliderValue may go past the end, but the slider itself stops at 1: for 6000 points
        // 1.2 becomes 1.0.
        EXPECT_NEAR(dialog->slider->Value(), std::min(c.bar, 1.0f), 1e-5f);
        EXPECT_EQ(dialog->scoreText->text, platform::FormatThousands(c.score));
    }
}

TEST(ScoreDialogReplayBtn, ShowsOnlyWhenAnAdvertUnlocksTheNextRound) {
    struct Case {
        const char* name;
        double lastFreePlayHoursAgo;
        EventStatus::Status status;
    };
    for (const Case c : {Case{"free play due", 13.0, EventStatus::Status::NormalPlay},
                         Case{"played an hour ago", 1.0, EventStatus::Status::AdPlay}}) {
        SCOPED_TRACE(c.name);
        ThreeMatchScene scene;
        platform::DateTime now = platform::DateTime::Now(scene.world().Clock());
        // The last free play is dated back from the scene's own clock, so 13 hours is 46800 s
        // earlier whatever the real time is.
        EventStatus::DateTimeOfLastThreeMatchEvent(now.AddSeconds(-c.lastFreePlayHoursAgo * 3600.0));
        EXPECT_EQ(EventStatus::GetThreeMatchEventStatus(), c.status);
        GuidePanel::Inst()->ShowScoreDialog();
        scene.Step(2);
        // The search includes inactive objects, because in the first case the button exists but is
        // hidden.
        auto* replay = scene.world().Scenes().FindComponent<ScoreDialogReplayBtn>(true);
        ASSERT_NE(replay, nullptr);
        EXPECT_EQ(replay->GetObject().ActiveSelf(), c.status == EventStatus::Status::AdPlay);
    }
}

TEST(ScoreDialogReplayBtn, AWatchedAdvertStartsANewRoundAndAFailureIsLogged) {
    using Fail = platform::StandInAdSettings::Fail;
    for (const Fail fail : {Fail::None, Fail::Show, Fail::Load}) {
        SCOPED_TRACE(static_cast<int>(fail));
        ThreeMatchScene scene;
        scene.world().Get<platform::Reachability>().Override(
            platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        auto& adverts =
            static_cast<platform::StandInAdvertising&>(scene.world().Get<platform::AdvertisingSdk>());
        // The failure is chosen before the four seconds in which the slots fill, so that
        // Fail::Load can affect the loading itself.
        adverts.settings.fail = fail;
        // A free play dated now means the next round needs an advert, which is what makes the
        // replay button appear.
        EventStatus::DateTimeOfLastThreeMatchEvent(platform::DateTime::Now(scene.world().Clock()));
        ScoreManager::Inst()->totalScore = 1600;
        // The SDK starts and the slots fill.
        scene.Seconds(4.0);
        GuidePanel::Inst()->ShowScoreDialog();
        scene.Step(2);
        // A Ref tests false once its object is destroyed, so it can be checked after the scene has
        // been replaced, where a raw pointer would dangle.
        const platform::Ref<ScoreDialog> dialog = GuidePanel::Inst()->scoreDialog.Get();
        auto* replay = scene.world().Scenes().FindComponent<ScoreDialogReplayBtn>();
        ASSERT_NE(replay, nullptr);
        replay->playBtn->Click();
        // A second tap while the first request is out asks for nothing more.
        replay->playBtn->Click();
        scene.Seconds(fail == Fail::None ? 3.5 : 4.5);
        if (fail == Fail::None) {
            platform::Object* close = scene.world().Scenes().FindObject("adCloseBtn");
            ASSERT_NE(close, nullptr);
            close->GetComponent<platform::Button>()->Click();
        }
        scene.Step(2);
        // One show despite two taps; with Fail::Load there was nothing to show, so the count stays
        // 0.
        EXPECT_EQ(adverts.ShowCount(), fail == Fail::Load ? 0 : 1);
        if (fail == Fail::None) {
            EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "ads_three_match_reward_ad"), 1);
            // A new round: a fresh board waiting for its tap, the old dialog gone.
            EXPECT_FALSE(dialog);
            EXPECT_FALSE(scene.board()->IsPlayingGame);
            EXPECT_EQ(ScoreManager::Inst()->totalScore, 0);
        } else {
            const char* event = fail == Fail::Show ? "FailedToShow_ads_three_match_reward_ad"
                                                   : "FailedToLoad_ads_three_match_reward_ad";
            EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, event), 1);
            EXPECT_TRUE(dialog);
            // A failed request must leave no completion handler behind, or a later advert would
            // also answer this one.
            EXPECT_EQ(RewardedAdLoader::Inst()->OnAdCompleteHandler.Count(), 0u);
        }
    }
}

}  // namespace
}  // namespace quill
