// Levels: the need table, the gauge fed by flying hearts, the percent text, the level-up button and the
// level-up with its reward.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "audio/music_player.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/command_canvas.h"
#include "garden_ui/item_dialog.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progression/level.h"
#include "progression/level_ui.h"
#include "progression/level_up_btn.h"
#include "progression/love_point.h"
#include "progression/point_get_animation_controller.h"
#include "services/event_log.h"
#include "test_support.h"

namespace quill {
namespace {

// Counts the plays of one clip since the list was last cleared, so call ClearRecentPlays just
// before the step under test.
int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : platform::AudioMixer::Get().RecentPlays()) n += p.clip == clip;
    return n;
}

// A returning player's garden at `level` with `love` points, run until the heart pool is full.
struct LevelGame {
    testing::TempDir dir;
    std::unique_ptr<platform::FrameDriver> game;

    // Pass fillPool = false to get the garden while the hearts are still being built. Love points
    // and level go into the store first, and that store is closed before the game reads the
    // directory.
    explicit LevelGame(int love, int level = 0, bool fillPool = true) {
        {
            platform::SettingsStore store(dir.Path(), testing::TestClockStart);
            store.SetInt(PlayerPrefsKeys::lovePoint, love);
            store.SetInt(PlayerPrefsKeys::level, level);
            EXPECT_TRUE(store.Save());
        }
        game = testing::ReturningPlayerGarden(dir, 80, 80);
        // The pool fills over many frames, so the run is as long as the pool's size with two
        // frames to spare.
        if (fillPool) game->Step(PointGetAnimationController::Inst()->maxPoint + 2);
        // Sounds made while the garden started would otherwise be counted by the tests.
        platform::AudioMixer::Get().ClearRecentPlays();
    }
    LevelUI& Ui() { return *LevelUI::Inst(); }
    LevelUpBtn& Btn() { return *LevelUpBtn::Inst(); }
    float Value() { return Ui().slider->Value(); }
    std::string Percent() { return Ui().percentText->Text(); }
    // Lit means two things at once: the button takes taps and its background is showing. A change
    // that updates just one of them fails here.
    bool Lit() { return Btn().btn->interactable && Btn().bg->GetObject().ActiveSelf(); }
};

TEST(Level, TheNeedTableHasItsOneHundredAndThirtyEntriesAndCapsPastThem) {
    // The table belongs to the object itself, so a bare Level is enough and no game is started.
    Level level;
    EXPECT_EQ(level.needLovePointDictionary.size(), 130u);
    // Many rows sit on the two sides of a change, where an off-by-one would show: 9 and 10 (50,
    // 100), 20 and 21 (150, 200), 39 and 40 (300, 500). The entries run from 0 to 129, so level
    // 130 is past the table and gets the need of 129.
    struct Case {
        int level, need;
    } cases[] = {{0, 50},      {9, 50},      {10, 100},    {20, 150},    {21, 200},       {25, 200},
                 {26, 250},    {39, 300},    {40, 500},    {49, 600},    {50, 700},       {77, 1000},
                 {79, 1500},   {89, 2000},   {95, 3000},   {99, 4000},   {103, 5000},     {105, 6000},
                 {107, 7000},  {108, 8000},  {109, 9000},  {119, 10000}, {123, 15000},    {124, 20000},
                 {125, 30000}, {126, 40000}, {127, 50000}, {128, 60000}, {129, 20000000}, {130, 20000000}};
    for (const Case& c : cases) EXPECT_EQ(level.GetNeedLovePoint(c.level), c.need) << c.level;
}

TEST(LevelUI, PercentIsTruncatedToOneDecimal) {
    // 100 of 150 is 66.66…, which rounding would turn into 66.7%; cutting gives 66.6%. Whole
    // results such as 49 of 50 carry no decimal at all: 98%.
    struct Case {
        float value, maximum;
        const char* text;
    } cases[] = {{0, 50, "0%"},       {49, 50, "98%"}, {50, 50, "100%"}, {50, 150, "33.3%"},
                 {100, 150, "66.6%"}, {1, 3, "33.3%"}, {2, 3, "66.6%"},  {199, 200, "99.5%"}};
    for (const Case& c : cases) EXPECT_EQ(LevelUI::FormatPercent(c.value, c.maximum), c.text);
}

TEST(LevelUI, AFreshGameShowsAnEmptyGaugeOfFiftyAndAGreyButton) {
    auto game = testing::MakeGame(testing::GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    // The gauge and the button are read after two frames, which gives them time to take up the
    // starting balance.
    game->Step(2);
    EXPECT_EQ(Level::Inst()->GetCurrentLevel(), 0);
    EXPECT_EQ(LevelUI::Inst()->slider->maxValue, 50.0f);
    EXPECT_EQ(LevelUI::Inst()->slider->Value(), 0.0f);
    EXPECT_EQ(LevelUI::Inst()->percentText->Text(), "0%");
    EXPECT_FALSE(LevelUpBtn::Inst()->btn->interactable);
    // The button is dimmed through its target graphic, at half brightness and full opacity.
    EXPECT_EQ(LevelUpBtn::Inst()->btn->targetGraphic->color, (platform::Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

TEST(LevelUI, TheFiftiethPointFliesInThenTheGaugeIsFullAndTheButtonLightsWithItsSound) {
    LevelGame g(49);
    EXPECT_EQ(g.Percent(), "98%");
    EXPECT_FALSE(g.Lit());
    // The balance becomes 50 at once, but the gauge and the button wait for the heart to land. 49
    // of 50 is 98%, and that stays on show until then.
    LovePoint::Inst()->IncreaseLovePointNum(1);
    EXPECT_EQ(g.Value(), 49.0f) << "the heart is still flying";
    g.game->StepSeconds(0.9);
    EXPECT_EQ(g.Percent(), "98%");
    // 1.6 s after the point was given, the heart has landed and the last step to 50 lights the
    // button.
    g.game->StepSeconds(0.7);
    EXPECT_EQ(g.Value(), 50.0f);
    EXPECT_EQ(g.Percent(), "100%");
    EXPECT_TRUE(g.Lit());
    EXPECT_TRUE(g.Btn().effectIsActive);
    // One sound for one lighting: a button that was lit again on each update would play it more
    // than once.
    EXPECT_EQ(Plays("Achieved"), 1);
    g.game->StepSeconds(0.5);
    EXPECT_GT(g.Btn().GetTransform().LocalScale().x, 1.0f) << "pulsing";
}

TEST(LevelUI, TwentyPointsClimbTwentyStepsAndThePercentWaitsForTheLastHeart) {
    LevelGame g(0);
    LovePoint::Inst()->IncreaseLovePointNum(20);
    float last = 0.0f;
    int steps = 0;
    // 50 frames are about 1.7 s, long enough for the last of the 20 hearts to land.
    for (int frame = 0; frame < 50; ++frame) {
        g.game->Step(1);
        if (g.Value() != last) {
            // Adds the size of each rise, so two hearts landing in the same frame count as two
            // steps.
            steps += static_cast<int>(g.Value() - last);
            last = g.Value();
            // The percent may change just when the gauge reaches 20. Until then it keeps the old
            // text, and afterwards 20 of 50 reads 40%.
            if (g.Value() < 20.0f) {
                EXPECT_EQ(g.Percent(), "0%");
            }
        }
    }
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(g.Percent(), "40%");
}

TEST(LevelUI, FiveHundredPointsFlyTwoHundredAndTenHeartsAndTheGaugeEndsAtTheBalance) {
    // The gauge's maximum is 2000 here, so 500 points cannot fill it and the final text is 25%.
    LevelGame g(0, 80);  // level 80 needs 2000
    auto* flights = PointGetAnimationController::Inst();
    LovePoint::Inst()->IncreaseLovePointNum(500);
    // 500 points share 210 hearts, so a heart has to stand for more than one point on average. The
    // gauge ending at exactly 500 shows that nothing is lost in the sharing.
    EXPECT_EQ(flights->PooledCount(), 0) << "all 210 in the air";
    g.game->StepSeconds(1.6);
    // The hearts return to the pool when they land, ready for the next reward.
    EXPECT_EQ(flights->PooledCount(), 210);
    EXPECT_EQ(g.Value(), 500.0f);
    EXPECT_EQ(g.Percent(), "25%");
}

TEST(LevelUI, HeartsAskedForBeforeThePoolIsFullStillFinishTheGauge) {
    LevelGame g(0, 0, false);
    g.game->Step(5);
    // The test needs fewer hearts built than the 30 points about to be given; with a full pool it
    // would check nothing new.
    ASSERT_LT(PointGetAnimationController::Inst()->BuiltCount(), 20);
    LovePoint::Inst()->IncreaseLovePointNum(30);
    g.game->StepSeconds(1.6);
    EXPECT_EQ(g.Value(), 30.0f);
    EXPECT_EQ(g.Percent(), "60%");
    // A second gift after the early one: 30 + 20 fills the gauge of 50. Points dropped by the
    // first flight would leave it short and the button grey.
    LovePoint::Inst()->IncreaseLovePointNum(20);
    g.game->StepSeconds(1.6);
    EXPECT_EQ(g.Percent(), "100%");
    EXPECT_TRUE(g.Lit());
}

TEST(PointGetAnimationController, ASpriteFliesFromThePointStartToItsTargetOnScreen) {
    LevelGame g(0);
    auto* flights = PointGetAnimationController::Inst();
    // With no scatter and equal shortest and longest times, the flight has one known path and
    // lasts exactly 1 s, or 30 frames, so its position can be worked out.
    flights->spread = 0.0f;
    flights->minAnimDuration = flights->maxAnimDuration = 1.0f;
    auto* start = CommandCanvas::Inst()->pointAnimStartPosition->GetComponent<platform::RectTransform>();
    const glm::vec2 from = start->WindowRect().Center();
    const glm::vec2 target = from + glm::vec2(-150.0f, -400.0f);
    int landed = 0;
    flights->PlayPointGetAnimation(1, nullptr, target, {}, [&] { ++landed; });
    platform::Object* flying = nullptr;
    // The hearts in the pool are children of the same canvas and share the name, so the active
    // flag is what picks out the one in flight.
    for (const auto& child : CommandCanvas::Inst()->GetObject().Children()) {
        if (child->Name() == "Point" && child->ActiveSelf()) flying = child.get();
    }
    ASSERT_NE(flying, nullptr);
    auto* rect = flying->GetComponent<platform::RectTransform>();
    g.game->Step(1);
    // InBack first moves slightly backwards: after one frame it is about 0.2% of the way behind
    // the start, under one pixel here, well within the 20 allowed.
    EXPECT_LT(glm::distance(rect->WindowRect().Center(), from), 20.0f) << "it starts at the point start";
    g.game->Step(28);
    // 29 of 30 frames into an InBack flight: 2.70158 t^3 - 1.70158 t^2 of the way.
    const float t = 29.0f / 30.0f, eased = 2.70158f * t * t * t - 1.70158f * t * t;
    // For t = 29/30 the eased share is about 0.85, so the sprite is some 363 of the 427 pixels
    // along. A flight at even speed would be at 0.97, more than the 10 pixels away.
    EXPECT_LT(glm::distance(rect->WindowRect().Center(), from + (target - from) * eased), 10.0f)
        << "on its way to the target";
    g.game->Step(1);
    // The landing callback runs once, on the 30th frame.
    EXPECT_EQ(landed, 1);
}

TEST(LevelUpBtn, ALevelUpWithPointsToSpareLightsTheButtonAgainAndPlaysAchievedTwice) {
    // The first level costs 50, so 80 are left, which covers the next need of 50 as well: the
    // button lights up again straight after the tap.
    LevelGame g(130);
    EXPECT_TRUE(g.Lit());
    platform::AudioMixer::Get().ClearRecentPlays();
    g.Btn().btn->Click();
    EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), 80);
    EXPECT_EQ(Level::Inst()->GetCurrentLevel(), 1);
    // No frame runs between the tap and these checks, so the new level and the reduced balance
    // must both be in the store by the time the tap returns.
    EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::level), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::lovePoint), 80);
    EXPECT_TRUE(g.Lit());
    // The list was cleared after the button first lit, so both plays come from this one tap.
    EXPECT_EQ(Plays("Achieved"), 2);
    EXPECT_EQ(g.Ui().levelText->Text().ends_with(": Lv 1"), true);
    const auto& sent = EventLog::Recent().back();
    EXPECT_EQ(sent.name, "level_up");
    // The event carries the level reached, 1, as text, and not the level that was left.
    EXPECT_EQ(sent.parameters, (std::vector<platform::AnalyticsParameter>{{"level", "1"}}));
}

TEST(Level, TheRewardDialogAfterTheShowGivesOnePiecePointWhenClosed) {
    LevelGame g(50);
    const int64_t pieces = PlayerPrefs::GetInt64(PlayerPrefsKeys::myPiecePoint, 0);
    g.Btn().btn->Click();
    // The show takes 5.5 s and the dialog waits for it, so 6 s are enough for the dialog to open.
    g.game->StepSeconds(6.0);
    platform::Object* dialogObject = Level::Inst()->itemDialog.Get();
    ASSERT_NE(dialogObject, nullptr);
    auto* dialog = dialogObject->GetComponent<ItemDialog>();
    EXPECT_TRUE(dialog->dialog->ActiveInHierarchy());
    EXPECT_EQ(dialog->closeBtn->GetObject().Name(), "closeBtn");
    dialog->closeBtn->Click();
    // The piece point is paid within the tap on the close button. The dialog itself is looked for
    // a frame later.
    EXPECT_EQ(PlayerPrefs::GetInt64(PlayerPrefsKeys::myPiecePoint, 0), pieces + 1);
    g.game->Step(1);
    EXPECT_EQ(Level::Inst()->itemDialog.Get(), nullptr);
}

}  // namespace
}  // namespace quill
