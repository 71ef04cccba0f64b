// What the game makes of the store it finds: bad rows, an unreadable completion flag, a store it cannot
// write. A rabbit that was there is never replaced by a new game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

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

// Each test prepares a settings directory on disk, starts a whole game on it and looks at the
// scene after two simulated seconds. The table test seeds a healthy save, closes it and only then
// damages it, so the game meets the damage at start-up. The seeded stomach of 64 and the name Pip
// differ from the 50 and "Rabbit" shown when those rows cannot be used, which tells a kept value
// from a replaced one. The last test has no save at all, only a directory standing where the
// database file belongs.
void SeedRabbit(const std::filesystem::path& dir) {
    platform::SettingsStore store(dir, TestClockStart);
    store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
    store.SetInt(PlayerPrefsKeys::stomach, 64);
    store.SetInt(PlayerPrefsKeys::lovePoint, 77);
    store.SetInt(PlayerPrefsKeys::level, 3);
    store.SetString(PlayerPrefsKeys::name, "Pip");
    // The same instant the store is opened with, so the save records no time away by that clock.
    store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart);
    // A fatal assertion leaves only the function it stands in and needs a void return type; the
    // calling test carries on after it.
    ASSERT_TRUE(store.Save());
}

// Changes the database behind the store's back, so it can write rows that SettingsStore's typed
// setters would not. No store may be holding the file with unsaved values at this point.
void RunSql(const std::filesystem::path& db, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    // Not fatal, so the close below still runs after a failed statement. The error text belongs to
    // the connection and has to be read before that close. An UPDATE that matches no row also
    // returns SQLITE_OK, so a misspelt key shows up only in the later expectations.
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

// One kind of damage and what the running game must show afterwards. The readOnly value is checked
// twice: against the store itself and against the visibility of the notice.
struct StoreCase {
    const char* what;
    std::function<void(const std::filesystem::path& dir)> damage;
    bool readOnly;
    int stomach;
    int lovePoint;
    const char* label;  // the header's name and level
};

TEST(StoredState, TheGameKeepsTheRabbitItCanReadAndNeverStartsOverIt) {
    const StoreCase cases[] = {
        {"a text in an int row",
         [](auto& d) {
             // Only the damaged row falls back: the stomach becomes 50 instead of 64, while 77
             // love points, the name and level 3 survive.
             RunSql(d / "settings.db", "UPDATE prefs SET value = 'x' WHERE key = 'rabbit_stomach'");
         },
         false, 50, 77, "Pip: Lv 3"},
        {"a name stored as an int",
         [](auto& d) {
             // Kind and value change together, so the row is a proper int row that merely sits
             // under a key read as a string.
             RunSql(d / "settings.db", "UPDATE prefs SET kind = 'int', value = 9 WHERE key = 'rabbit_name'");
         },
         false, 64, 77, "Rabbit: Lv 3"},
        {"a name stored as a blob",
         [](auto& d) {
             // The reverse of the case above: the kind column is left alone and only the value has
             // the wrong type.
             RunSql(d / "settings.db", "UPDATE prefs SET value = x'00' WHERE key = 'rabbit_name'");
         },
         false, 64, 77, "Rabbit: Lv 3"},
        {"a completion flag that cannot be read",
         [](auto& d) {
             // The literal 1.0 is a real number, not the integer 1 that was seeded. Treating the
             // unreadable flag as "not completed" would play the opening over Pip, so the
             // expectations ask for every other value unchanged.
             RunSql(d / "settings.db",
                    "UPDATE prefs SET value = 1.0 WHERE key = 'rabbit_openingIsCompleted'");
         },
         false, 64, 77, "Pip: Lv 3"},
        {"a store that cannot be written",
         [](auto& d) {
             // SQLite keeps its write-ahead log and shared memory in files with these names.
             // Directories in their place stop it creating them, while the database file and its
             // rows stay intact, so the values are still expected.
             std::filesystem::create_directory(d / "settings.db-wal");
             std::filesystem::create_directory(d / "settings.db-shm");
         },
         true, 64, 77, "Pip: Lv 3"},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case, so one kind of damage cannot leak into the next.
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
        // The canvas is expected in every case, writable or not; only its first child, the notice,
        // is switched on or off.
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
    // There is no completion flag to find here, so it is the unusable store, not a finished
    // opening, that keeps the opening from playing.
    EXPECT_FALSE(Opening::Inst()->IsPlayingOpening);
    EXPECT_TRUE(game->GetWorld().Scenes().FindObject("StoreNotice")->ActiveSelf());
    // Start-up must not delete or replace what it found in order to get a writable store.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "settings.db"));
}

}  // namespace
}  // namespace quill
