// Debug mode through the headless game: the read-out, the buttons, and the rules it bends.
#include <gtest/gtest.h>

#include <regex>

#include "debug/debug_flags.h"
#include "debug/debug_mode.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/btn_canvas.h"
#include "pet/condition/game_over.h"
#include "platform/app/automation.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/sdk/ad_consent.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text_label.h"
#include "services/event_log.h"
#include "test_support.h"

namespace quill {
namespace {

using testing::TempDir;

// A returning player's garden with debug mode on (or off), two seconds in.
std::unique_ptr<platform::FrameDriver> Garden(const TempDir& dir, bool debug, int stomach = 60) {
    {
        // Written and saved in a scope of its own, so the store object is gone before the game
        // opens the same folder.
        platform::SettingsStore store(dir.Path(), testing::TestClockStart);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        store.SetString(PlayerPrefsKeys::name, "Momo");
        store.SetInt(PlayerPrefsKeys::stomach, stomach);
        store.SetInt(PlayerPrefsKeys::feeling, 60);
        // These 4000 seconds away come back as the FeelingElapsed line that the read-out test
        // looks for.
        store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, testing::TestClockStart - 4000);
        store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, testing::TestClockStart - 86'400);
        EXPECT_TRUE(store.Save());
    }
    auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
    // Set in both cases and before Start, so the garden comes up under the wanted mode whatever
    // the flag held before.
    DebugFlags::SetDebugMode(debug);
    EXPECT_TRUE(game->Start("Garden"));
    game->StepSeconds(2);
    return game;
}

std::string TextOf(platform::FrameDriver& game, const char* name) {
    platform::Object* o = game.GetWorld().Scenes().FindObject(name);
    auto* label = o ? o->GetComponent<platform::TextLabel>() : nullptr;
    return label ? label->text : "<none>";
}

// 61 frames in 2 seconds are 30.5 and go down to 30, while 63 are 31.5 and go up to 32: both
// halves land on the even number. 15 in half a second and 29 in one divide evenly.
TEST(DebugMode, FrameRatesRoundToTheNearestWholeNumberHalvesToEven) {
    EXPECT_EQ(DebugMode::FrameRateText(15, 0.5), "30fps");
    EXPECT_EQ(DebugMode::FrameRateText(61, 2.0), "30fps");
    EXPECT_EQ(DebugMode::FrameRateText(63, 2.0), "32fps");
    EXPECT_EQ(DebugMode::FrameRateText(29, 1.0), "29fps");
}

TEST(DebugMode, TheReadOutShowsRateMemorySchedulerAndTheMoodLog) {
    TempDir dir;
    auto game = Garden(dir, true);
    EXPECT_EQ(TextOf(*game, "frameRateText"), "30fps");
    // regex_match needs the whole text to fit: two numbers with one decimal each, a slash between
    // them and MB at the end.
    EXPECT_TRUE(std::regex_match(TextOf(*game, "memoryText"), std::regex(R"(\d+\.\d/\d+\.\dMB)")))
        << TextOf(*game, "memoryText");
    EXPECT_NE(TextOf(*game, "brainLogText").find("isPlayingAction"), std::string::npos);
    const std::string log = DebugMode::Inst()->ScriptLog();
    EXPECT_NE(log.find("\nFeelingElapsed: 4000"), std::string::npos) << log;
    EXPECT_NE(log.find("\nFeelingReduce: "), std::string::npos) << log;
    // Each log line begins with its newline, so the label's text is the log without its first
    // character.
    EXPECT_EQ(TextOf(*game, "scriptLogText"), log.substr(1));
    // Every return to the foreground adds two more lines; the label keeps the newest six.
    for (int i = 0; i < 4; ++i) {
        game->Background(60);
        game->Step(2);
    }
    const std::string after = DebugMode::Inst()->ScriptLog();
    // Two lines from the start and two for each of four returns make ten newlines. The label's six
    // lines have only five between them, and ends_with confirms that they are the newest.
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 10) << after;
    const std::string shown = TextOf(*game, "scriptLogText");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 5) << shown;
    EXPECT_TRUE(after.ends_with(shown));
}

TEST(DebugMode, OffThereIsNoPanelAndNoButton) {
    TempDir dir;
    auto game = Garden(dir, false);
    EXPECT_EQ(game->GetWorld().Scenes().FindObject("DebugCanvas"), nullptr);
    // TryInst is used since it can answer with null, which is the expected result here.
    EXPECT_EQ(DebugMode::TryInst(), nullptr);
    EXPECT_FALSE(DebugFlags::IsDebugMode());
}

TEST(DebugMode, TheButtonsAddPointsStarveTheRabbitAndResetTheConsent) {
    TempDir dir;
    auto game = Garden(dir, true);
    platform::GameScriptTarget script(*game, nullptr);
    // The balances are read before each tap and compared as differences, so the test does not
    // depend on what the garden start has paid out.
    const int64_t love = PlayerPrefs::GetInt64(PlayerPrefsKeys::lovePoint, 0);
    ASSERT_TRUE(script.TapObject("AddPointDebugBtn"));
    game->Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt64(PlayerPrefsKeys::lovePoint, 0), love + 10'000);
    const int64_t pieces = PlayerPrefs::GetInt64(PlayerPrefsKeys::myPiecePoint, 0);
    ASSERT_TRUE(script.TapObject("AddPuzzleDebugBtn"));
    game->Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt64(PlayerPrefsKeys::myPiecePoint, 0), pieces + 1'000);
    ASSERT_TRUE(script.TapObject("resetConsentBun"));
    game->Step(2);
    EXPECT_EQ(game->GetWorld().Get<platform::AdConsent>().ResetCount(), 1);
    ASSERT_TRUE(script.TapObject("GameOverBtn"));
    game->Step(2);
    EXPECT_TRUE(GameOver::Inst()->IsPlayingGameOver);
    // The default of -1 tells a stored 0 from a key that is absent.
    EXPECT_EQ(PlayerPrefs::GetInt64(PlayerPrefsKeys::stomach, -1), 0);
}

TEST(DebugMode, ResetWipesEveryKeySoTheNextStartPlaysTheOpening) {
    TempDir dir;
    {
        // The game must end before the folder is opened again below, so that the check there sees
        // what a next start would find.
        auto game = Garden(dir, true);
        platform::GameScriptTarget script(*game, nullptr);
        ASSERT_TRUE(script.TapObject("ResetBtn"));
        game->Step(1);
        EXPECT_FALSE(PlayerPrefs::HasKey(PlayerPrefsKeys::openingIsCompleted));
        EXPECT_FALSE(PlayerPrefs::HasKey(PlayerPrefsKeys::name));
    }
    // A fresh store reads the folder itself, which shows that the wipe reached the saved data and
    // not just the running game's copy.
    platform::SettingsStore store(dir.Path(), testing::TestClockStart);
    EXPECT_FALSE(store.HasKey(PlayerPrefsKeys::unixTimeOfBirth));
}

TEST(DebugMode, AFullRabbitEatsInDebugModeAndRefusesOtherwise) {
    // Each pass gets its own folder and game, so the first rabbit's state cannot carry over; the
    // trace names the mode that failed.
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        TempDir dir;
        auto game = Garden(dir, debug, 100);
        FeedBtn::Inst()->TapFeedBtn();
        // Time for a meal to run its course and be logged; with a stomach of 100, one feeding
        // event is expected in debug mode and none otherwise.
        game->StepSeconds(20);
        EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "feeding"), debug ? 1 : 0);
    }
}

}  // namespace
}  // namespace quill
