// What the game makes of the store it finds: bad rows, a completion flag of any form, a store it cannot
// write. A rabbit that was there is never replaced by a new game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/opening.h"
#include "pet/condition/name.h"
#include "pet/condition/stomach.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text_label.h"
#include "progression/level_ui.h"
#include "progression/love_point.h"
#include "test_support.h"

namespace quill {
namespace {

using quill::testing::GameOptions;
using quill::testing::MakeGame;
using quill::testing::TempDir;
using quill::testing::TestClockStart;

// Starts the whole game on stores prepared on disk and checks whether the stored rabbit is kept, a
// new game begins, or just a notice is shown. The tests put a store in a fresh temporary
// directory, spoil it with raw SQL or with directories standing where files belong, then start the
// Garden scene and step it before reading the singletons. The seeding store lives inside its
// helper, so it is closed before anything else opens the same database. Some tests open the store
// again after Quit to see what was left on disk.
void SeedRabbit(const std::filesystem::path& dir) {
    platform::SettingsStore store(dir, TestClockStart);
    store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
    // 64 differs from the 50 the game shows when this row cannot be read, so a kept stomach can be
    // told from a default one.
    store.SetInt(PlayerPrefsKeys::stomach, 64);
    store.SetInt(PlayerPrefsKeys::lovePoint, 77);
    store.SetInt(PlayerPrefsKeys::level, 3);
    store.SetString(PlayerPrefsKeys::name, "Pip");
    store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart);
    // A fatal assertion leaves just this helper; the calling test goes on with whatever was
    // written.
    ASSERT_TRUE(store.Save());
}

void RunSql(const std::filesystem::path& db, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    // EXPECT rather than ASSERT, so the connection is closed even when the statement fails. An
    // UPDATE that matches no row still returns SQLITE_OK, so a wrong key shows up later, in the
    // values the test reads.
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

struct StoreCase {
    const char* what;
    // Runs after the seeding and before the game is made. It gets the directory rather than the
    // database path because one case puts entries beside the database.
    std::function<void(const std::filesystem::path& dir)> damage;
    // Expected twice over: as the store's own state and as the visibility of the notice.
    bool readOnly;
    int stomach;
    int lovePoint;
    const char* label;  // the header's name and level
};

TEST(StoredState, TheGameKeepsTheRabbitItCanReadAndNeverStartsOverIt) {
    const StoreCase cases[] = {
        {"a text in an int row",
         [](auto& d) {
             // The kind column still says int, so value and kind disagree. Just this row is lost:
             // the stomach falls back to 50 while 77, Pip and level 3 stay.
             RunSql(d / "settings.db", "UPDATE prefs SET value = 'x' WHERE key = 'rabbit_stomach'");
         },
         false, 50, 77, "Pip: Lv 3"},
        {"a name stored as an int",
         [](auto& d) {
             // Kind and value agree here, but the name is read as a string, so the header falls
             // back to Rabbit.
             RunSql(d / "settings.db", "UPDATE prefs SET kind = 'int', value = 9 WHERE key = 'rabbit_name'");
         },
         false, 64, 77, "Rabbit: Lv 3"},
        {"a name stored as a blob",
         [](auto& d) {
             RunSql(d / "settings.db", "UPDATE prefs SET value = x'00' WHERE key = 'rabbit_name'");
         },
         false, 64, 77, "Rabbit: Lv 3"},
        {"a store that cannot be written",
         [](auto& d) {
             // SQLite keeps its write-ahead log and shared memory under these two names. A
             // directory cannot be opened as a file, so the rows can still be read but nothing can
             // be written. The names must be free by now, or making the directories fails.
             std::filesystem::create_directory(d / "settings.db-wal");
             std::filesystem::create_directory(d / "settings.db-shm");
         },
         true, 64, 77, "Pip: Lv 3"},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case keeps one damage from reaching the next. It is declared
        // before the game, so it is destroyed after it.
        TempDir dir;
        SeedRabbit(dir.Path());
        c.damage(dir.Path());
        auto game = MakeGame(GameOptions(dir.Path()));
        ASSERT_TRUE(game->Start("Garden"));
        game->StepSeconds(2);
        EXPECT_FALSE(Opening::Inst()->IsPlayingOpening);
        EXPECT_EQ(PlayerPrefs::Store().IsReadOnly(), c.readOnly);
        EXPECT_EQ(Stomach::Inst()->GetStomachNum(), c.stomach);
        EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), c.lovePoint);
        EXPECT_EQ(LevelUI::Inst()->levelText->text, c.label);
        // The canvas is there in every case; what changes is whether its first child is switched
        // on.
        platform::Object* canvas = game->GetWorld().Scenes().FindObject("StoreNoticeCanvas");
        ASSERT_NE(canvas, nullptr);
        ASSERT_FALSE(canvas->Children().empty());
        EXPECT_EQ(canvas->Children().front()->ActiveSelf(), c.readOnly);
        game->Quit();
    }
}

TEST(StoredState, AReadOnlyStoreWithNothingInItShowsTheNoticeInsteadOfTheOpening) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "settings.db");  // nothing can be opened there
    auto game = MakeGame(GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    game->StepSeconds(2);
    EXPECT_TRUE(PlayerPrefs::Store().IsReadOnly());
    // Neither a flag nor a rabbit can be read, yet the opening stays away: a game begun now could
    // not be saved.
    EXPECT_FALSE(Opening::Inst()->IsPlayingOpening);
    EXPECT_TRUE(game->GetWorld().Scenes().FindObject("StoreNotice")->ActiveSelf());
    // The game must not have cleared the obstacle away to make room for a store of its own.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "settings.db"));
}

// Files kept beside the store by the opening before it wiped it.
std::vector<std::filesystem::path> CopiesBeforeNewGame(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // The prefix also matches names with a further suffix such as .partial, so a count of one
        // proves too that no half-made copy is left.
        if (entry.path().filename().string().starts_with("settings.db.before-new-game-"))
            copies.push_back(entry.path());
    }
    return copies;
}

// Every way the completion flag can be found, with and without a birth: a birth means the opening ran to its
// end (it records the birth right before the flag), so that rabbit is kept and its flag written again.
TEST(StoredState, TheCompletionFlagInEveryFormNeverCostsARabbitWithABirth) {
    struct FlagCase {
        const char* what;
        const char* sql;  // puts the flag in this form; null leaves it out
    };
    // Nine forms, each with and without a birth, make eighteen games. The inserts name no columns
    // and so rely on the order key, kind, value.
    const FlagCase flags[] = {
        {"int 1", "INSERT INTO prefs VALUES('rabbit_openingIsCompleted', 'int', 1)"},
        {"text '1'", "INSERT INTO prefs VALUES('rabbit_openingIsCompleted', 'text', '1')"},
        {"text 'yes'", "INSERT INTO prefs VALUES('rabbit_openingIsCompleted', 'text', 'yes')"},
        {"float 1.0", "INSERT INTO prefs VALUES('rabbit_openingIsCompleted', 'float', 1.0)"},
        {"int 2", "INSERT INTO prefs VALUES('rabbit_openingIsCompleted', 'int', 2)"},
        {"int -1", "INSERT INTO prefs VALUES('rabbit_openingIsCompleted', 'int', -1)"},
        {"int 0", "INSERT INTO prefs VALUES('rabbit_openingIsCompleted', 'int', 0)"},
        {"an unreadable row", "INSERT INTO prefs VALUES('rabbit_openingIsCompleted', 'int', 1.0)"},
        {"missing", nullptr},
    };
    for (const FlagCase& flag : flags) {
        for (const bool born : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "flag " << flag.what << (born ? ", born" : ", no birth"));
            TempDir dir;
            SeedRabbit(dir.Path());
            const auto db = dir.Path() / "settings.db";
            // Seeding wrote int 1. It goes first so that the form under test is the one flag in
            // the store; for the missing form this delete is all that happens.
            RunSql(db, "DELETE FROM prefs WHERE key = 'rabbit_openingIsCompleted'");
            if (flag.sql) RunSql(db, flag.sql);
            if (born) RunSql(db, "INSERT INTO prefs VALUES('rabbit_unixTimeOfBirth', 'int', 1799000000)");
            // Made a std::string because == on two char pointers would compare addresses.
            const bool trueFlag = std::string(flag.what) == "int 1";

            auto game = MakeGame(GameOptions(dir.Path()));
            ASSERT_TRUE(game->Start("Garden"));
            game->StepSeconds(1);
            // The opening plays when both proofs are lacking. Int 0 with a birth keeps the rabbit;
            // text 'yes' without one starts a new game, and so does int 2.
            const bool opening = !trueFlag && !born;
            EXPECT_EQ(Opening::Inst()->IsPlayingOpening, opening);
            if (opening) {
                // A new game, from a copy of the old store.
                EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), 0);
                EXPECT_FALSE(PlayerPrefs::HasKey(PlayerPrefsKeys::name));
                const auto copies = CopiesBeforeNewGame(dir.Path());
                ASSERT_EQ(copies.size(), 1u);
                EXPECT_EQ(copies[0].filename().string(),
                          "settings.db.before-new-game-" + std::to_string(TestClockStart));
                sqlite3* raw = nullptr;
                // Opened read-only so that looking at the copy can neither create nor change it.
                ASSERT_EQ(sqlite3_open_v2(copies[0].c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
                sqlite3_stmt* stmt = nullptr;
                // In SQL, joining with NULL gives NULL, so a single missing row spoils the whole
                // text and the comparison fails.
                sqlite3_prepare_v2(raw,
                                   "SELECT (SELECT value FROM prefs WHERE key = 'rabbit_lovePoint') || ' ' ||"
                                   " (SELECT value FROM prefs WHERE key = 'rabbit_name') || ' ' ||"
                                   " (SELECT value FROM prefs WHERE key = 'rabbit_level')",
                                   -1, &stmt, nullptr);
                ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
                EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "77 Pip 3")
                    << "the old rabbit is in the copy";
                // The text belongs to the statement, so it is compared before this. The statement
                // must go before the connection, which sqlite3_close would otherwise refuse to
                // close.
                sqlite3_finalize(stmt);
                sqlite3_close(raw);
            } else {
                EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), 77);
                EXPECT_EQ(LevelUI::Inst()->levelText->text, "Pip: Lv 3");
                EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::openingIsCompleted), 1) << "written again";
                EXPECT_TRUE(CopiesBeforeNewGame(dir.Path()).empty());
            }
            game->Quit();
            // Read through a second store after Quit, so the values come from disk and not from
            // the running game's memory.
            platform::SettingsStore reopened(dir.Path(), TestClockStart);
            if (!opening) {
                EXPECT_EQ(reopened.GetInt(PlayerPrefsKeys::openingIsCompleted), 1);
                EXPECT_EQ(reopened.GetString(PlayerPrefsKeys::name), "Pip");
            }
        }
    }
}

// With the flag gone and no birth this store would lead to the opening, as above; the failed copy
// is what holds it back.
TEST(StoredState, AStoreThatCannotBeCopiedIsNotWiped) {
    TempDir dir;
    SeedRabbit(dir.Path());
    RunSql(dir.Path() / "settings.db", "DELETE FROM prefs WHERE key = 'rabbit_openingIsCompleted'");
    // Where the copy must be renamed to stands a directory the copy cannot replace.
    std::filesystem::create_directories(
        dir.Path() / ("settings.db.before-new-game-" + std::to_string(TestClockStart)) / "x");
    // A second name is blocked as well. The inner x keeps the directory from being empty, so a
    // file cannot be renamed over it.
    std::filesystem::create_directories(
        dir.Path() / ("settings.db.before-new-game-" + std::to_string(TestClockStart) + "-2.partial") / "x");
    auto game = MakeGame(GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    game->StepSeconds(1);
    EXPECT_FALSE(Opening::Inst()->IsPlayingOpening);
    EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), 77);
    game->Quit();
    platform::SettingsStore reopened(dir.Path(), TestClockStart);
    EXPECT_EQ(reopened.GetString(PlayerPrefsKeys::name), "Pip");
}

}  // namespace
}  // namespace quill
