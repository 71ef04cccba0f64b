// Settings store: kinds, durability, flushing, damaged files and literal keys.
#include "platform/store/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/store/trace_vfs.h"

namespace quill::platform {
namespace {

namespace fs = std::filesystem;

// Runs a settings store against real files in a temporary directory: values are set, saved and
// read back by a second store or by a plain SQLite connection. The damage tests let a store write
// and close its file, then change bytes, pages or the journal, and check what the next store moves
// aside, salvages or restores. The lock tests hold a transaction on another connection and move
// time by hand, through the seconds passed to FlushIfDue. Now is the fixed time given to the
// stores, so the name of a file moved aside is known beforehand.
constexpr int64_t Now = 1'700'000'000;

// The name joins the suite, the test and the process id, so tests running in parallel processes do
// not share a directory. Leftovers under the same name are removed first, so the directory starts
// empty. A QUILL_TEST_TMP that is set but empty counts as unset and gives the system's temporary
// directory.
fs::path MakeTempDir() {
    const char* env = std::getenv("QUILL_TEST_TMP");
    const fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("settings-") + info->test_suite_name() + "-" + info->name() + "-" +
                       std::to_string(::getpid());
    // Parameterised suites and tests carry a slash in their names, which would otherwise turn one
    // directory into nested ones.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const fs::path dir = base / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A plain connection of its own, to look at the file the way another program would.
class RawDb {
public:
    // Opening creates the file when there is none, which two of the damage cases rely on to make a
    // database of their own.
    explicit RawDb(const fs::path& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
    // Closing rolls back a transaction still open. In WAL mode the last connection to close also
    // moves the journal into the main file and deletes it, so the moment a RawDb goes out of scope
    // matters to the tests that copy journals.
    ~RawDb() { sqlite3_close(db_); }
    // The handle has one owner; a copy would close it a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs one or more statements separated by semicolons and drops their rows. A failure marks
    // the test as failed but does not stop it.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        // SQLite allocated the message, so SQLite must free it; a null pointer is accepted when
        // there was no error.
        sqlite3_free(error);
    }
    // The first column of the first row, bound to one text parameter; "<none>" when there is no row.
    std::string One(const std::string& sql, const std::string& param = "") {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        if (sqlite3_bind_parameter_count(stmt) > 0) {
            sqlite3_bind_text(stmt, 1, param.data(), static_cast<int>(param.size()), SQLITE_TRANSIENT);
        }
        std::string out = "<none>";
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Gives each test an empty directory of its own and removes it afterwards. A test that loops over
// cases has to empty the directory itself between them.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = MakeTempDir(); }
    // The overload with an error code keeps a failed cleanup from throwing out of the test.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path DbPath() const { return dir_ / "settings.db"; }

    fs::path dir_;
};

TEST_F(SettingsStoreTest, EachKindRoundTripsThroughTheFileWithItsSqliteType) {
    // Larger than the 32-bit maximum of 2147483647, so it shows that whole 64-bit integers reach
    // the file; GetInt would clamp it.
    constexpr int64_t After2038 = 4'102'444'800;  // 2100-01-01
    {
        SettingsStore store(dir_, Now);
        store.SetInt("count", -42);
        store.SetInt("born", After2038);
        // 15.25 has an exact binary form, so it can be compared for equality after the trip
        // through SQLite's 64-bit real.
        store.SetFloat("size", 15.25f);
        store.SetString("name", "Mochi \xe3\x81\x86\xe3\x81\x95");
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasPendingWrites());
    }
    SettingsStore reopened(dir_, Now);
    EXPECT_FALSE(reopened.MovedAsideTo().has_value());
    EXPECT_EQ(reopened.GetInt("count"), -42);
    EXPECT_EQ(reopened.GetInt64("born"), After2038);
    EXPECT_EQ(reopened.GetFloat("size"), 15.25f);
    EXPECT_EQ(reopened.GetString("name"), "Mochi \xe3\x81\x86\xe3\x81\x95");
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_EQ(reopened.GetString("empty", "default"), "");

    RawDb raw(DbPath());
    // Puts the type SQLite really stored beside the kind the store recorded, such as
    // "integer:int". The two must agree, since a row where they differ is later read as absent.
    const std::string typeOf = "SELECT typeof(value) || ':' || kind FROM prefs WHERE key = ?1";
    EXPECT_EQ(raw.One(typeOf, "count"), "integer:int");
    EXPECT_EQ(raw.One(typeOf, "born"), "integer:int");
    EXPECT_EQ(raw.One(typeOf, "size"), "real:float");
    EXPECT_EQ(raw.One(typeOf, "name"), "text:text");
    // WAL mode is recorded in the database file itself, so a separate connection sees it too.
    EXPECT_EQ(raw.One("PRAGMA journal_mode"), "wal");
}

TEST_F(SettingsStoreTest, WritesAreVisibleAtOnceButOnDiskOnlyAfterSave) {
    SettingsStore store(dir_, Now);
    store.SetInt("stomach", 70);
    EXPECT_TRUE(store.HasKey("stomach"));
    EXPECT_EQ(store.GetInt("stomach", 50), 70);
    EXPECT_TRUE(store.HasPendingWrites());
    {
        // A second store on the same directory knows only what is in the file, so it stands for
        // what a restart would find at this moment.
        SettingsStore other(dir_, Now);
        EXPECT_FALSE(other.HasKey("stomach"));
    }
    ASSERT_TRUE(store.Save());
    SettingsStore other(dir_, Now);
    EXPECT_EQ(other.GetInt("stomach"), 70);
}

TEST_F(SettingsStoreTest, HeldSavesReachTheFileOnReleaseAndAbandonedOnesNever) {
    // Opens a new connection for each look, so it sees committed rows and nothing of the store's
    // memory.
    const auto stored = [this](const std::string& key) {
        RawDb raw(DbPath());
        return raw.One("SELECT value FROM prefs WHERE key = ?1", key);
    };
    {
        SettingsStore store(dir_, Now);
        store.SetInt("stomach", 50);
        ASSERT_TRUE(store.Save());
        // While saves are held, Save and SaveNow report success without writing: the file keeps
        // 50, the 40 stays pending, and ReleaseSaves is what writes it.
        store.HoldSaves();
        store.SetInt("stomach", 40);
        EXPECT_TRUE(store.Save());
        EXPECT_TRUE(store.SaveNow());
        EXPECT_TRUE(store.HasPendingWrites());
        EXPECT_EQ(stored("stomach"), "50");
        EXPECT_TRUE(store.ReleaseSaves());
        EXPECT_FALSE(store.HasPendingWrites());
        EXPECT_EQ(stored("stomach"), "40");
    }
    {
        SettingsStore store(dir_, Now);
        store.HoldSaves();
        store.SetInt("stomach", 30);
        EXPECT_TRUE(store.Save());
        // After Abandon the values still read back from memory, but neither SaveNow, which returns
        // true, nor the destructor at the end of the block writes them. The file therefore keeps
        // the 40 of the first block and gets no row for "feeling".
        store.Abandon();
        EXPECT_EQ(store.GetInt("stomach"), 30) << "kept in memory";
        store.SetInt("feeling", 10);
        EXPECT_TRUE(store.SaveNow());
    }
    EXPECT_EQ(stored("stomach"), "40");
    EXPECT_EQ(stored("feeling"), "<none>");
}

TEST_F(SettingsStoreTest, OverwritingWithAnotherKindReplacesTheRow) {
    {
        SettingsStore store(dir_, Now);
        store.SetInt("k", 1);
        ASSERT_TRUE(store.Save());
        store.SetString("k", "now text");
        ASSERT_TRUE(store.Save());
    }
    SettingsStore reopened(dir_, Now);
    EXPECT_EQ(reopened.GetString("k"), "now text");
    // The key now holds text, so reading it as an integer gives the caller's default 9 and not the
    // old 1.
    EXPECT_EQ(reopened.GetInt("k", 9), 9);
    EXPECT_EQ(RawDb(DbPath()).One("SELECT typeof(value) FROM prefs WHERE key = 'k'"), "text");
}

// A getter does not convert between kinds: the text "12" read as an integer gives the default 7,
// not 12. Integers are kept in 64 bits and clamped only when read through GetInt, so 2^40 reads as
// 2147483647 there and whole through GetInt64.
TEST(SettingsStoreReads, AnotherKindReadsAsTheDefaultAndIntsClampTo32Bits) {
    SettingsStore store;
    store.SetString("text", "12");
    store.SetInt("int", 3);
    store.SetFloat("float", 2.5f);
    store.SetInt("huge", int64_t{1} << 40);
    store.SetInt("tiny", -(int64_t{1} << 40));

    EXPECT_EQ(store.GetInt("text", 7), 7);
    EXPECT_EQ(store.GetInt64("float", 7), 7);
    EXPECT_EQ(store.GetFloat("int", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("int", "d"), "d");
    EXPECT_EQ(store.GetInt("missing", -1), -1);
    EXPECT_EQ(store.GetString("missing"), "");

    EXPECT_EQ(store.GetInt("huge"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.GetInt("tiny"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt64("huge"), int64_t{1} << 40);
}

// A store built without a directory has an empty path. Save still succeeds and clears the pending
// mark, so callers need no special case for it.
TEST(SettingsStoreMemory, DefaultStoreKeepsValuesAndSavesWithoutAFile) {
    SettingsStore store;
    store.SetInt("a", 1);
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasPendingWrites());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(store.Path().empty());
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllAreDurable) {
    {
        SettingsStore store(dir_, Now);
        store.SetInt("keep", 1);
        store.SetInt("drop", 2);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("drop");
        EXPECT_FALSE(store.HasKey("drop"));
        ASSERT_TRUE(store.Save());
    }
    {
        SettingsStore store(dir_, Now);
        EXPECT_TRUE(store.HasKey("keep"));
        EXPECT_FALSE(store.HasKey("drop"));
        // The save has to apply the wipe before the writes that follow it. In the other order
        // "fresh" would be deleted too, and the final count of one row would be zero.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("keep"));
        store.SetInt("fresh", 5);  // a write after DeleteAll survives the same save
        ASSERT_TRUE(store.Save());
    }
    SettingsStore reopened(dir_, Now);
    EXPECT_FALSE(reopened.HasKey("keep"));
    EXPECT_EQ(reopened.GetInt("fresh"), 5);
    EXPECT_EQ(RawDb(DbPath()).One("SELECT count(*) FROM prefs"), "1");
}

// With no row to remove, the delete must not mark the store as changed, or the next flush would
// write for nothing. The next test has the opposite case, where the key reads as absent but its
// row exists.
TEST_F(SettingsStoreTest, DeletingAKeyThatWasNeverThereLeavesNothingPending) {
    SettingsStore store(dir_, Now);
    store.DeleteKey("absent");
    EXPECT_FALSE(store.HasPendingWrites());
}

TEST_F(SettingsStoreTest, DeletingAKeyWhoseRowCouldNotBeReadRemovesTheRow) {
    {
        SettingsStore store(dir_, Now);
        store.SetInt("rabbit_playingMainBGMKey", 1);
        ASSERT_TRUE(store.Save());
    }
    // Puts a blob into a row whose kind is an integer. The next store cannot read it and reports
    // the key as unreadable, yet the row is still in the file, so DeleteKey must queue a real
    // delete.
    RawDb(DbPath()).Exec("UPDATE prefs SET value = x'00' WHERE key = 'rabbit_playingMainBGMKey'");
    {
        SettingsStore store(dir_, Now);
        ASSERT_TRUE(store.WasUnreadable("rabbit_playingMainBGMKey"));
        store.DeleteKey("rabbit_playingMainBGMKey");
        EXPECT_FALSE(store.WasUnreadable("rabbit_playingMainBGMKey"));
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(RawDb(DbPath()).One("SELECT count(*) FROM prefs"), "0");
    SettingsStore reopened(dir_, Now);
    EXPECT_TRUE(reopened.UnreadableKeys().empty());
}

// The wait counts from the oldest pending write. "first" is set at 100, so at 101.9 nothing is
// saved although "second" came later, and at the deadline both rows go out together. After the
// idle reading at 110, "third" is still pending at 111 and saved at 112.
TEST_F(SettingsStoreTest, FlushIfDueSavesOnceTheOldestWriteHasWaited) {
    SettingsStore store(dir_, Now);
    RawDb raw(DbPath());
    const std::string count = "SELECT count(*) FROM prefs";

    // Sets the store's clock to 100 before the write, since a write is timed by the last reading
    // the store was given.
    store.FlushIfDue(100.0);
    store.SetInt("first", 1);
    store.FlushIfDue(101.0);
    store.SetInt("second", 2);  // a later write does not push the deadline back
    store.FlushIfDue(101.9);
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_EQ(raw.One(count), "0");

    store.FlushIfDue(100.0 + SettingsStore::AutoFlushSeconds);
    EXPECT_FALSE(store.HasPendingWrites());
    EXPECT_EQ(raw.One(count), "2");

    // Nothing pending: the clock moving on saves nothing and the next write starts a new wait.
    store.FlushIfDue(110.0);
    store.SetInt("third", 3);
    store.FlushIfDue(111.0);
    EXPECT_TRUE(store.HasPendingWrites());
    store.FlushIfDue(112.0);
    EXPECT_FALSE(store.HasPendingWrites());
}

TEST_F(SettingsStoreTest, WritesBeforeTheFirstClockReadingWaitFromThatReading) {
    SettingsStore store(dir_, Now);
    store.SetInt("early", 1);
    // The first reading starts the wait for writes made before it. If they counted from zero, a
    // clock already at 500 would save at once; here they stay pending at 501 and are saved at 502.
    store.FlushIfDue(500.0);
    EXPECT_TRUE(store.HasPendingWrites());
    store.FlushIfDue(501.0);
    EXPECT_TRUE(store.HasPendingWrites());
    store.FlushIfDue(502.0);
    EXPECT_FALSE(store.HasPendingWrites());
}

TEST_F(SettingsStoreTest, FailedSaveKeepsWritesAndRetriesWithBackOffLoggingOnce) {
    SettingsStore store(dir_, Now);
    // Starts the flush clock at zero before the first failure, so the retry times below can be
    // read as absolute: 0 + 2 = 2, then 2 + 4 = 6, then 6 + 8 = 14.
    store.FlushIfDue(0.0);
    store.SetInt("stomach", 80);
    size_t errors = 0;
    {
        RawDb locker(DbPath());
        locker.Exec("BEGIN IMMEDIATE");  // holds the write lock
        log::ClearRecentLines();
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(store.HasPendingWrites());
        EXPECT_EQ(store.GetInt("stomach"), 80);
        // The game saves after every stat write: until the retry time, those do not touch the disk.
        for (int i = 0; i < 100; ++i) EXPECT_FALSE(store.Save());

        // Retried after 2 s, then 4 s, then 8 s of the flush clock.
        store.FlushIfDue(1.9);
        store.FlushIfDue(2.0);  // second failure: next try at 6
        store.FlushIfDue(5.9);
        store.FlushIfDue(6.0);  // third failure: next try at 14
        EXPECT_TRUE(store.HasPendingWrites());
        // Counts the error lines of the whole failing stretch: the first save, the hundred that
        // return early and the two retries. They must add up to one line, so that a long lock does
        // not flood the log.
        for (const auto& line : log::RecentLines()) errors += line.level == log::Level::Error;
        locker.Exec("ROLLBACK");
    }
    EXPECT_EQ(errors, 1u);  // one kind of failure, one line
    // The lock is gone by now, but the store does not notice by itself: it keeps to the retry time
    // of 14 set by its third failure.
    store.FlushIfDue(13.9);
    EXPECT_TRUE(store.HasPendingWrites());
    store.FlushIfDue(14.0);
    EXPECT_FALSE(store.HasPendingWrites());
    SettingsStore reopened(dir_, Now);
    EXPECT_EQ(reopened.GetInt("stomach"), 80);
}

TEST_F(SettingsStoreTest, SaveNowIgnoresTheRetryTime) {
    SettingsStore store(dir_, Now);
    store.FlushIfDue(0.0);
    store.SetInt("k", 1);
    {
        RawDb locker(DbPath());
        locker.Exec("BEGIN IMMEDIATE");
        EXPECT_FALSE(store.Save());
        locker.Exec("ROLLBACK");
    }
    // The lock has been released, but the clock still stands at 0 and the retry is due later, so
    // Save refuses without trying. SaveNow tries regardless and succeeds.
    EXPECT_FALSE(store.Save());  // not yet time to retry
    EXPECT_TRUE(store.SaveNow());
    EXPECT_FALSE(store.HasPendingWrites());
}

// The keys hold quotes, a statement, LIKE wildcards, a parameter name, nothing at all and a line
// break. Each must come back exactly and take one row, so none may be cut, merged or run as SQL.
TEST_F(SettingsStoreTest, KeysAndTextsThatLookLikeSqlAreStoredLiterally) {
    const std::vector<std::string> keys = {
        "it's", "say \"hi\"", "x'); DROP TABLE prefs; --", "100%_off", "?1", "", "rabbit_name\nsecond line",
    };
    {
        SettingsStore store(dir_, Now);
        for (const auto& key : keys) store.SetString(key, "value of " + key + "'; DELETE FROM prefs; --");
        ASSERT_TRUE(store.Save());
    }
    SettingsStore reopened(dir_, Now);
    for (const auto& key : keys) {
        EXPECT_EQ(reopened.GetString(key), "value of " + key + "'; DELETE FROM prefs; --") << key;
    }
    // "it" is what would remain of "it's" if the key were cut at its quote.
    EXPECT_FALSE(reopened.HasKey("it"));
    EXPECT_EQ(RawDb(DbPath()).One("SELECT count(*) FROM prefs"), std::to_string(keys.size()));
}

// One way of leaving a file that the store cannot use. The function gets the path of the database
// and creates it, with its side files where the case needs them.
struct DamageCase {
    const char* label;
    void (*make)(const fs::path& db);
};

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are on file before the next step opens it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The first three are not SQLite files at all. The last two are sound databases whose tables are
// not the store's, so checking the file format alone would let them through.
const DamageCase DamageCases[] = {
    {"garbage", [](const fs::path& db) { WriteBytes(db, std::string(3000, '\x5a') + "not a database"); }},
    {"short garbage", [](const fs::path& db) { WriteBytes(db, "hello"); }},
    {"garbage with wal and shm",
     [](const fs::path& db) {
         WriteBytes(db, std::string(4096, '\x01'));
         WriteBytes(fs::path(db.string() + "-wal"), "junk wal");
         WriteBytes(fs::path(db.string() + "-shm"), "junk shm");
     }},
    {"another program's table",
     [](const fs::path& db) { RawDb(db).Exec("CREATE TABLE scores(player TEXT, points INTEGER)"); }},
    {"prefs of the wrong shape", [](const fs::path& db) { RawDb(db).Exec("CREATE TABLE prefs(k, v)"); }},
};

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndTheGameGoesOn) {
    for (const auto& c : DamageCases) {
        SCOPED_TRACE(c.label);
        // Every case starts from an empty directory, because all of them expect the same name for
        // the file moved aside.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(DbPath());
        // Looked up before the store opens, since the fresh database makes a journal under the
        // same name.
        const bool hadWal = fs::exists(dir_ / "settings.db-wal");

        log::ClearRecentLines();
        SettingsStore store(dir_, Now);
        const fs::path aside = dir_ / "settings.db.corrupt-1700000000";
        ASSERT_EQ(store.MovedAsideTo(), aside);
        EXPECT_TRUE(fs::exists(aside));
        // The journal moves along with its database. Left behind, it would lie beside the fresh
        // file that takes the old name.
        if (hadWal) {
            EXPECT_TRUE(fs::exists(dir_ / "settings.db.corrupt-1700000000-wal"));
        }
        bool errorLogged = false;
        for (const auto& line : log::RecentLines()) errorLogged |= line.level == log::Level::Error;
        EXPECT_TRUE(errorLogged);

        EXPECT_FALSE(store.HasKey("rabbit_level"));
        store.SetInt("rabbit_level", 2);
        ASSERT_TRUE(store.Save());
        SettingsStore reopened(dir_, Now + 1);
        EXPECT_FALSE(reopened.MovedAsideTo().has_value());
        EXPECT_EQ(reopened.GetInt("rabbit_level"), 2);
    }
}

TEST_F(SettingsStoreTest, GarbageIsKeptByteForByteWhenMovedAside) {
    const std::string garbage = "definitely not sqlite\x01\x02\x03";
    WriteBytes(DbPath(), garbage);
    SettingsStore store(dir_, Now);
    ASSERT_TRUE(store.MovedAsideTo().has_value());
    std::ifstream in(*store.MovedAsideTo(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

// The data directory would lie below a regular file, so it cannot be created even by root. Nothing
// was damaged, so nothing is moved aside: the store runs from memory, its saves fail, and the
// writes stay pending however far the clock moves.
TEST_F(SettingsStoreTest, UnusableDataDirRunsReadOnlyAndSaysSo) {
    WriteBytes(dir_ / "blocker", "a file where a directory should be");
    SettingsStore store(dir_ / "blocker" / "data", Now);
    EXPECT_FALSE(store.MovedAsideTo().has_value());
    EXPECT_TRUE(store.IsReadOnly());
    store.SetString("rabbit_name", "Pip");
    EXPECT_EQ(store.GetString("rabbit_name"), "Pip");
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.HasPendingWrites());
    store.FlushIfDue(0.0);
    store.FlushIfDue(10.0);
    EXPECT_TRUE(store.HasPendingWrites());
}

// A store of known rows, written by the store itself and closed (so the main file holds everything).
void WriteKnownRows(const fs::path& dir) {
    SettingsStore store(dir, Now);
    store.SetInt("rabbit_openingIsCompleted", 1);
    store.SetInt("rabbit_stomach", 73);
    store.SetString("rabbit_name", "Pip");
    store.SetFloat("rabbit_sizeOfLastPlay", 17.5f);
    // An ASSERT in a helper returns from the helper only; the calling test goes on and fails at
    // its own checks.
    ASSERT_TRUE(store.Save());
}

// One spoiled row: the statement that spoils it and the key that must then read as absent.
struct LoadCase {
    const char* label;
    const char* sql;  // run on the file after the known rows were written
    const char* unreadableKey;
};

// A bad row is not a damaged file. The store stays writable and in place, reports that one key as
// unreadable and keeps the other three. A kind must match its stored type exactly, so 73.5 in an
// integer row is refused and not rounded, and 1e300 is refused because a float ends near 3.4e38.
TEST_F(SettingsStoreTest, BadRowsReadAsAbsentAndEveryGoodRowIsKept) {
    const LoadCase cases[] = {
        {"int row holding text", "UPDATE prefs SET value = 'three' WHERE key = 'rabbit_stomach'",
         "rabbit_stomach"},
        {"int row holding a real", "UPDATE prefs SET value = 73.5 WHERE key = 'rabbit_stomach'",
         "rabbit_stomach"},
        {"int row holding a blob", "UPDATE prefs SET value = x'4900' WHERE key = 'rabbit_stomach'",
         "rabbit_stomach"},
        {"float row holding text", "UPDATE prefs SET value = 'big' WHERE key = 'rabbit_sizeOfLastPlay'",
         "rabbit_sizeOfLastPlay"},
        {"float row beyond a float", "UPDATE prefs SET value = 1e300 WHERE key = 'rabbit_sizeOfLastPlay'",
         "rabbit_sizeOfLastPlay"},
        {"name stored as an integer", "UPDATE prefs SET value = 5 WHERE key = 'rabbit_name'", "rabbit_name"},
        {"name stored as a blob", "UPDATE prefs SET value = x'50697000' WHERE key = 'rabbit_name'",
         "rabbit_name"},
        {"row breaking the kind rule",
         "PRAGMA ignore_check_constraints = ON; UPDATE prefs SET kind = 'bool' WHERE key = 'rabbit_stomach'",
         "rabbit_stomach"},
        {"completion flag stored as text",
         "UPDATE prefs SET value = '1' WHERE key = 'rabbit_openingIsCompleted'", "rabbit_openingIsCompleted"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteKnownRows(dir_);
        RawDb(DbPath()).Exec(c.sql);

        SettingsStore store(dir_, Now);
        EXPECT_FALSE(store.MovedAsideTo().has_value());
        EXPECT_FALSE(store.IsReadOnly());
        EXPECT_FALSE(store.HasKey(c.unreadableKey));
        EXPECT_TRUE(store.WasUnreadable(c.unreadableKey));
        EXPECT_EQ(store.UnreadableKeys().size(), 1u);
        // The guards below leave out the spoiled key, so each case checks the three rows it did
        // not touch.
        const std::string bad = c.unreadableKey;
        if (bad != "rabbit_openingIsCompleted") {
            EXPECT_EQ(store.GetInt("rabbit_openingIsCompleted"), 1);
        }
        if (bad != "rabbit_stomach") {
            EXPECT_EQ(store.GetInt("rabbit_stomach"), 73);
        }
        if (bad != "rabbit_name") {
            EXPECT_EQ(store.GetString("rabbit_name", "default"), "Pip");
        }
        if (bad != "rabbit_sizeOfLastPlay") {
            EXPECT_EQ(store.GetFloat("rabbit_sizeOfLastPlay"), 17.5f);
        }
        EXPECT_EQ(store.GetString(c.unreadableKey, "default"), "default");

        // Writing the key again replaces the bad row.
        store.SetInt(c.unreadableKey, 2);
        // The new row replaces the bad one even where the kind changes, as when an integer is
        // written over the name, and the key is then no longer listed as unreadable.
        ASSERT_TRUE(store.Save());
        SettingsStore reopened(dir_, Now);
        EXPECT_EQ(reopened.GetInt(c.unreadableKey), 2);
        EXPECT_TRUE(reopened.UnreadableKeys().empty());
    }
}

// Overwrites the database page that holds `marker` (in a value, so only a table leaf has it).
void CorruptPageHolding(const fs::path& db, const std::string& marker) {
    // Reads and patches the main file only, so callers first bring the journal's pages into it.
    // Otherwise the marker might not be found, or a newer page in the journal could hide the
    // damage.
    std::fstream file(db, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    const size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    constexpr size_t PageSize = 4096;
    // Rounds down to the start of the page: a marker at byte 9000 gives 9000 / 4096 = 2, so the
    // page starts at 8192. This holds only while the database uses pages of 4096 bytes.
    const size_t page = at / PageSize * PageSize;
    // The first page holds the file header and the schema; losing it would be another kind of
    // damage than losing some rows.
    ASSERT_GT(page, 0u);
    file.seekp(static_cast<std::streamoff>(page));
    const std::string garbage(PageSize, '\xff');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

TEST_F(SettingsStoreTest, ADamagedFileIsMovedAsideAndItsReadableRowsCarriedOver) {
    constexpr int Rows = 400;
    for (const bool withCopy : {false, true}) {
        SCOPED_TRACE(withCopy ? "with the verified copy" : "without a copy");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            SettingsStore store(dir_, Now);
            store.SetInt("rabbit_openingIsCompleted", 1);
            for (int i = 0; i < Rows; ++i) {
                // Each value takes 90 bytes, so 400 of them fill roughly ten pages. One lost page
                // then costs some rows but far fewer than half, which is what the bounds on
                // SalvagedRows expect.
                store.SetString(fmt::format("row{:03}", i),
                                fmt::format("value {:03} {}", i, std::string(80, 'v')));
            }
            store.SetInt("rabbit_stomach", 64);
            ASSERT_TRUE(store.Save());
        }
        // The copy was written when the store above closed. Removing it leaves the damaged file as
        // the only source.
        if (!withCopy) fs::remove(dir_ / "settings.db.bak");
        RawDb(DbPath()).Exec("PRAGMA journal_mode=DELETE");  // everything in the main file
        CorruptPageHolding(DbPath(), "value 200 ");

        SettingsStore store(dir_, Now);
        ASSERT_TRUE(store.MovedAsideTo().has_value());
        EXPECT_FALSE(store.IsReadOnly());
        // There were 402 rows: the 400 numbered ones, the opening flag and the stomach. More than
        // 200 must be salvaged, and fewer than 402, since the overwritten page held at least one.
        // With the copy present RestoredRows counts all 402 of its rows, not just those the damage
        // took.
        EXPECT_GT(store.SalvagedRows(), Rows / 2u);
        EXPECT_LT(store.SalvagedRows(), Rows + 2u);
        EXPECT_EQ(store.RestoredRows(), withCopy ? Rows + 2u : 0u);
        EXPECT_EQ(store.HasKey("row200"), withCopy) << "the bad page's rows come back only from the copy";
        // The recovered rows are already in the fresh file when the constructor returns, so a
        // crash right after it loses nothing that was recovered.
        EXPECT_FALSE(store.HasPendingWrites());

        // The rows both before and after the bad page are in the fresh file.
        SettingsStore reopened(dir_, Now + 1);
        EXPECT_FALSE(reopened.MovedAsideTo().has_value());
        EXPECT_EQ(reopened.GetInt("rabbit_openingIsCompleted"), 1);
        EXPECT_EQ(reopened.GetInt("rabbit_stomach"), 64);
        EXPECT_EQ(reopened.GetString("row000").substr(0, 9), "value 000");
        EXPECT_EQ(reopened.GetString("row399").substr(0, 9), "value 399");
        EXPECT_EQ(RawDb(DbPath()).One("PRAGMA integrity_check"), "ok");
    }
}

// A rabbit saved and cleanly closed (so its verified copy holds stomach 64 and love 77), then played on to
// stomach 80 and love 90 by a run that ended before it could refresh the copy; `fillerRows` rows of 300
// bytes after the rabbit's spread the table over several leaf pages under an interior root.
void SaveRabbitPlayedOnPastItsCopy(const fs::path& dir, int fillerRows) {
    {
        SettingsStore store(dir, Now);
        store.SetInt("rabbit_openingIsCompleted", 1);
        store.SetString("rabbit_name", "Pip");
        store.SetInt("rabbit_stomach", 64);
        store.SetInt("rabbit_lovePoint", 77);
        store.SetInt("rabbit_level", 3);
        store.SetInt("rabbit_unixTimeOfBirth", Now - 86400);
        store.SetString("rabbit_myItemKeys", std::string(344, 'A'));
        // Saved before the filler rows, so that the rabbit's rows go into the table first and sit
        // together. The cases that cut or overwrite later pages depend on this.
        ASSERT_TRUE(store.Save());
        for (int i = 0; i < fillerRows; ++i)
            store.SetString(fmt::format("zz_filler_{:03}", i),
                            fmt::format("filler {:03} {}", i, std::string(290, 'f')));
        ASSERT_TRUE(store.Save());
    }
    const fs::path copy = dir / "settings.db.bak";
    // The next clean close refreshes the copy to 80 and 90. The older copy is set aside here and
    // put back after that close, which leaves the file newer than its copy.
    fs::copy_file(copy, dir / "older.bak");
    {
        SettingsStore store(dir, Now);
        store.SetInt("rabbit_stomach", 80);
        store.SetInt("rabbit_lovePoint", 90);
        ASSERT_TRUE(store.Save());
    }
    fs::rename(dir / "older.bak", copy);
    RawDb(dir / "settings.db").Exec("PRAGMA journal_mode=DELETE");  // everything in the main file
}

// Pages count from 1, as SQLite numbers them: page 1 starts at byte 0 with the header and the
// schema, page 2 at byte 4096. The page must exist, since writing past the end would make the file
// longer.
void OverwritePage(const fs::path& db, size_t page) {
    std::fstream file(db, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>((page - 1) * 4096));
    const std::string garbage(4096, '\x5a');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

TEST_F(SettingsStoreTest, ADamagedRabbitComesBackFromItsCopyWithTheNewestValuesTheDamagedFileStillHas) {
    // Hides the table type of the same name above. The damage is a std::function here because the
    // truncating lambdas capture their share, which a plain function pointer cannot hold.
    struct DamageCase {
        const char* what;
        int fillerRows;
        std::function<void(const fs::path&)> damage;
        int stomach;  // 80 where the damaged file still has the row, 64 from the copy
        int lovePoint;
    };
    // Cuts at a share of the bytes, not at a page border. A file of 12288 bytes cut at 0.40 would
    // keep 4915, only part of page 2, while 0.75 would keep 9216 and so all of page 2.
    const auto truncateTo = [](double share) {
        return [share](const fs::path& db) {
            fs::resize_file(db, static_cast<uintmax_t>(static_cast<double>(fs::file_size(db)) * share));
        };
    };
    const DamageCase cases[] = {
        {"the table's root page lost (it is its only leaf)", 0,
         [](const fs::path& db) { OverwritePage(db, 2); }, 64, 77},
        {"truncated at 40 %", 0, truncateTo(0.40), 64, 77},
        {"truncated at 75 %", 0, truncateTo(0.75), 80, 90},
        {"the root page lost above intact leaves", 60, [](const fs::path& db) { OverwritePage(db, 2); }, 80,
         90},
        {"garbage on a leaf page of other rows", 60,
         [](const fs::path& db) { CorruptPageHolding(db, "filler 030 "); }, 80, 90},
        {"truncated at 40 % of many pages, the rabbit's leaf with them", 60, truncateTo(0.40), 64, 77},
        {"truncated at 75 % of many pages", 60, truncateTo(0.75), 80, 90},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SaveRabbitPlayedOnPastItsCopy(dir_, c.fillerRows);
        c.damage(DbPath());

        SettingsStore store(dir_, Now + 10);
        ASSERT_TRUE(store.MovedAsideTo().has_value());
        EXPECT_FALSE(store.IsReadOnly());
        // The copy is used even where the damaged file still gives the newer values. The result is
        // a merge: rows still readable in the damaged file win, and the copy supplies the rest.
        EXPECT_GT(store.RestoredRows(), 0u);
        EXPECT_EQ(store.GetInt("rabbit_openingIsCompleted"), 1);
        EXPECT_EQ(store.GetString("rabbit_name"), "Pip");
        EXPECT_EQ(store.GetInt("rabbit_level"), 3);
        EXPECT_EQ(store.GetInt64("rabbit_unixTimeOfBirth"), Now - 86400);
        EXPECT_EQ(store.GetString("rabbit_myItemKeys"), std::string(344, 'A'));
        // 80 and 90 show that the rabbit's rows were read from the damaged file, 64 and 77 that
        // they came from the copy. The values checked above are the same in both sources and must
        // survive every case.
        EXPECT_EQ(store.GetInt("rabbit_stomach"), c.stomach);
        EXPECT_EQ(store.GetInt("rabbit_lovePoint"), c.lovePoint);
        EXPECT_FALSE(store.HasPendingWrites());
        SettingsStore reopened(dir_, Now + 11);
        EXPECT_FALSE(reopened.MovedAsideTo().has_value());
        EXPECT_EQ(reopened.GetInt("rabbit_stomach"), c.stomach);
    }
}

TEST_F(SettingsStoreTest, AJournalLeftBesideADamagedFileGivesItsLastCommittedValues) {
    SaveRabbitPlayedOnPastItsCopy(dir_, 0);  // stomach 80 in the main file, 64 in the copy
    {
        // A run that ended with its last saves still in the journal: stomach 95, then 96 never committed.
        RawDb writer(DbPath());
        writer.Exec("PRAGMA journal_mode=WAL");
        // Without automatic checkpoints the commits stay in the journal and the main file keeps
        // its 80.
        writer.Exec("PRAGMA wal_autocheckpoint=0");
        writer.Exec("UPDATE prefs SET value = 95 WHERE key = 'rabbit_stomach'");
        // Both files are copied while the writer is still open, because its close would merge the
        // journal into the main file and delete it. This pair ends with the commit of 95.
        fs::copy_file(DbPath(), dir_ / "crashed.db");
        fs::copy_file(dir_ / "settings.db-wal", dir_ / "crashed.db-wal");
        writer.Exec("UPDATE prefs SET value = 96 WHERE key = 'rabbit_stomach'");
        // The second commit's frame, marked as not a commit: a save cut off in flight.
        std::string wal;
        {
            std::ifstream in(dir_ / "settings.db-wal", std::ios::binary);
            wal.assign(std::istreambuf_iterator<char>(in), {});
        }
        // A WAL file is a header of 32 bytes followed by frames of a 24-byte header and one page
        // each. One frame makes 32 + 4120 = 4152 bytes, and (4152 - 32) / 4120 = 1.
        const size_t frames = (wal.size() - 32) / (24 + 4096);
        std::string crashed;
        {
            std::ifstream in(dir_ / "crashed.db-wal", std::ios::binary);
            crashed.assign(std::istreambuf_iterator<char>(in), {});
        }
        const size_t committed = (crashed.size() - 32) / (24 + 4096);
        // The update to 96 must have added at least one frame, or there would be nothing to mark
        // as cut off.
        ASSERT_GT(frames, committed);
        std::string torn = wal.substr(0, 32 + frames * (24 + 4096));
        // Bytes 4 to 7 of a frame header give the database size after a commit and are zero in a
        // frame that does not end one. Zeroing them in every frame after the first commit leaves
        // 95 as the last committed value.
        for (size_t f = committed; f < frames; ++f)
            torn.replace(32 + f * (24 + 4096) + 4, 4, std::string(4, '\0'));
        std::ofstream(dir_ / "crashed.db-wal", std::ios::binary | std::ios::trunc) << torn;
    }
    // The writer has closed by now, so the saved pair can take the real names without its close
    // touching them.
    fs::rename(dir_ / "crashed.db", DbPath());
    fs::rename(dir_ / "crashed.db-wal", dir_ / "settings.db-wal");
    OverwritePage(DbPath(), 1);  // the header and schema gone: nothing can be walked

    SettingsStore store(dir_, Now + 10);
    ASSERT_TRUE(store.MovedAsideTo().has_value());
    // Three values compete: 80 in the main file, 64 in the copy and 95 in the journal. With the
    // first page gone the rows cannot be reached through the schema, and the journal's last commit
    // still has to win.
    EXPECT_EQ(store.GetInt("rabbit_stomach"), 95) << "the journal's last commit, not the copy's 64";
    EXPECT_EQ(store.GetInt("rabbit_lovePoint"), 90);
    EXPECT_EQ(store.GetString("rabbit_name"), "Pip");
}

TEST_F(SettingsStoreTest, AWipeRefreshesTheCopySoTheOldGameIsNeverRestoredIntoTheNewOne) {
    SaveRabbitPlayedOnPastItsCopy(dir_, 0);
    {
        SettingsStore store(dir_, Now);
        store.DeleteAll();
        ASSERT_TRUE(store.Save());
        store.SetString("rabbit_name", "New");
        ASSERT_TRUE(store.Save());
        fs::copy_file(DbPath(), dir_ / "crashed.db");  // the run ends before its clean close
    }
    fs::rename(dir_ / "crashed.db", DbPath());
    // Page 2 holds the table, so most of what can come back now comes from the copy, which must no
    // longer contain the old rabbit.
    OverwritePage(DbPath(), 2);
    SettingsStore store(dir_, Now + 10);
    ASSERT_TRUE(store.MovedAsideTo().has_value());
    EXPECT_FALSE(store.HasKey("rabbit_stomach")) << "nothing of the old game";
    EXPECT_FALSE(store.HasKey("rabbit_openingIsCompleted"));
}

TEST_F(SettingsStoreTest, TheCopiesAreSyncedBeforeTheyTakeTheirNames) {
    SettingsStore store(dir_, Now);
    store.SetInt("rabbit_stomach", 64);
    ASSERT_TRUE(store.Save());
    // Created after the save, so that the recording covers the making of the copy and not the
    // store's earlier writes.
    testing::TraceVfs tracing;
    const auto copy = store.KeepCopy(".before-new-game-1");
    ASSERT_TRUE(copy && fs::exists(*copy));
    bool synced = false;
    // The copy is first written under a name ending in ".partial". A sync recorded for that name
    // was therefore made before the file took its final one, so a finished name does not stand for
    // data not yet on disk.
    for (const auto& op : tracing.Recorded().ops)
        synced |=
            op.kind == testing::TraceVfs::Op::Kind::Sync && op.file.ends_with(".before-new-game-1.partial");
    EXPECT_TRUE(synced);
    EXPECT_EQ(RawDb(*copy).One("SELECT value FROM prefs WHERE key = 'rabbit_stomach'"), "64");
}

// Both the file and its copy lose page 2. A copy that fails its check contributes no rows, and the
// store still goes on with a fresh, writable file.
TEST_F(SettingsStoreTest, ADamagedCopyIsNotRestored) {
    SaveRabbitPlayedOnPastItsCopy(dir_, 0);
    OverwritePage(dir_ / "settings.db.bak", 2);
    OverwritePage(DbPath(), 2);
    SettingsStore store(dir_, Now + 10);
    ASSERT_TRUE(store.MovedAsideTo().has_value());
    EXPECT_EQ(store.RestoredRows(), 0u);
    EXPECT_FALSE(store.IsReadOnly());
}

TEST_F(SettingsStoreTest, AFileLockedByAnotherProgramIsReadNotReplaced) {
    WriteKnownRows(dir_);
    const auto before = fs::file_size(DbPath());
    RawDb locker(DbPath());
    // In WAL mode an exclusive transaction alone still lets readers in. With exclusive locking the
    // connection keeps the whole file to itself, so the store cannot open it in the ordinary way.
    locker.Exec("PRAGMA locking_mode = EXCLUSIVE");
    locker.Exec("BEGIN EXCLUSIVE");

    SettingsStore store(dir_, Now);
    // A lock is not damage: the file must be read as it is and left where it stands, with saves
    // failing and writes kept pending.
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_FALSE(store.ReadOnlyReason().empty());
    EXPECT_FALSE(store.MovedAsideTo().has_value());
    EXPECT_EQ(store.GetInt("rabbit_openingIsCompleted"), 1);
    EXPECT_EQ(store.GetString("rabbit_name"), "Pip");
    store.SetInt("rabbit_stomach", 10);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.HasPendingWrites());
    locker.Exec("ROLLBACK");
    EXPECT_EQ(fs::file_size(DbPath()), before);
}

TEST_F(SettingsStoreTest, AFileBusyAtStartIsOpenedForWritingOnceFreeAndSavesWhatTheRunKept) {
    WriteKnownRows(dir_);
    // Held by pointer so that it can be closed in mid-test. With exclusive locking a rollback
    // would not give up the lock, but closing the connection does.
    auto locker = std::make_unique<RawDb>(DbPath());
    locker->Exec("PRAGMA locking_mode = EXCLUSIVE");
    locker->Exec("BEGIN EXCLUSIVE");

    SettingsStore store(dir_, Now);
    ASSERT_TRUE(store.IsReadOnly());
    EXPECT_TRUE(store.SavesFailing());
    double clock = 0;
    store.FlushIfDue(clock);
    store.SetInt("rabbit_stomach", 10);
    EXPECT_FALSE(store.Save());
    clock += 3;
    store.FlushIfDue(clock);  // still locked: a failed try, and the next one later
    EXPECT_TRUE(store.IsReadOnly());
    locker.reset();  // the other program is done

    store.SetInt("rabbit_feeling", 20);  // a meal after the lock went
    // Moves the clock one second at a time until the store has opened the file for writing and
    // saved. The limit of 200 steps keeps a store that never recovers from looping forever.
    for (int i = 0; i < 200 && store.HasPendingWrites(); ++i) store.FlushIfDue(clock += 1);
    EXPECT_FALSE(store.IsReadOnly());
    EXPECT_FALSE(store.SavesFailing());
    EXPECT_FALSE(store.HasPendingWrites());
    // The last failed try was at 3, the back-off after it may be as long as 8 s, and one more
    // second allows for the step of the loop: 12 at most.
    EXPECT_LE(clock, 3 + 8 + 1) << "tried again on the same back-off as any failed save";
    RawDb raw(DbPath());
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'rabbit_stomach'"), "10");
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'rabbit_feeling'"), "20");
    // Only the keys written in this run go to the file; a save does not rewrite the rows it merely
    // read.
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'rabbit_name'"), "Pip") << "rows not written stay";
}

TEST_F(SettingsStoreTest, AStoreReadWithoutItsJournalIsNeverWrittenLater) {
    WriteKnownRows(dir_);
    {
        // The files as a run that did not close left them: the newest rows only in the journal.
        RawDb writer(DbPath());
        writer.Exec("PRAGMA wal_autocheckpoint = 0");
        writer.Exec("UPDATE prefs SET value = 99 WHERE key = 'rabbit_stomach'");
        // Copied before the writer closes, since that close would move the 99 into the main file.
        // The pair leaves 73 in the main file and 99 in the journal alone.
        fs::copy_file(DbPath(), dir_ / "crashed.db");
        fs::copy_file(dir_ / "settings.db-wal", dir_ / "crashed.db-wal");
    }
    fs::rename(dir_ / "crashed.db", DbPath());
    fs::rename(dir_ / "crashed.db-wal", dir_ / "settings.db-wal");
    RawDb locker(DbPath());
    locker.Exec("PRAGMA locking_mode = EXCLUSIVE");
    locker.Exec("BEGIN EXCLUSIVE");

    SettingsStore store(dir_, Now);
    ASSERT_TRUE(store.IsReadOnly());
    // The test is about a store that missed the journal. Where SQLite could read it, the store
    // holds the right 99 and there is nothing to check.
    if (store.GetInt("rabbit_stomach") == 99) GTEST_SKIP() << "the journal could be read after all";
    store.SetInt("rabbit_stomach", 1);  // worked out from the stale 73
    locker.Exec("ROLLBACK");
    double clock = 0;
    // A hundred seconds is well past the waits of 2, 4 and 8 s, so the store has had time for
    // several retries. It must keep the write in memory and not save a value based on rows it
    // knows to be incomplete.
    for (int i = 0; i < 100; ++i) store.FlushIfDue(clock += 1);
    EXPECT_TRUE(store.IsReadOnly()) << "never written over the rows it did not see";
    EXPECT_TRUE(store.HasPendingWrites());
}

TEST_F(SettingsStoreTest, ASaveThatFailsMidRunSaysSoUntilOneSucceeds) {
    SettingsStore store(dir_, Now);
    store.SetInt("rabbit_stomach", 50);
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.SavesFailing());
    {
        RawDb writer(DbPath());
        writer.Exec("BEGIN IMMEDIATE");
        store.SetInt("rabbit_stomach", 60);
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(store.SavesFailing());
        // A lock met during the run makes saves fail but does not turn the store read-only, unlike
        // one met while opening. SavesFailing is cleared by the next save that succeeds, here
        // SaveNow, since Save would still wait for its retry time.
        EXPECT_FALSE(store.IsReadOnly());
        writer.Exec("ROLLBACK");
    }
    EXPECT_TRUE(store.SaveNow());
    EXPECT_FALSE(store.SavesFailing());
}

TEST_F(SettingsStoreTest, TheSaveAtQuitWaitsForABusyWriter) {
    SettingsStore store(dir_, Now);
    store.SetInt("rabbit_stomach", 50);
    ASSERT_TRUE(store.Save());
    // Makes the main thread wait until the other connection holds the write lock; without it
    // SaveNow could run first and succeed.
    std::promise<void> locked;
    std::thread writer([this, &locked] {
        RawDb other(DbPath());
        other.Exec("BEGIN IMMEDIATE");
        other.Exec("UPDATE prefs SET value = 1 WHERE key = 'rabbit_stomach'");
        locked.set_value();
        // The hold must be longer than SaveNow waits and shorter than SaveAtQuit does. Changing
        // either wait in the store can call for a new value here.
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        other.Exec("COMMIT");
    });
    locked.get_future().wait();
    store.SetInt("rabbit_lovePoint", 7);
    EXPECT_FALSE(store.SaveNow()) << "an ordinary save gives up after its short wait";
    EXPECT_TRUE(store.SaveAtQuit());
    // The thread uses the promise and the fixture, so it must end before they do. Joining also
    // makes sure its commit is done before the file is read.
    writer.join();
    EXPECT_EQ(RawDb(DbPath()).One("SELECT value FROM prefs WHERE key = 'rabbit_lovePoint'"), "7");
}

TEST_F(SettingsStoreTest, AFileThatCannotBeWrittenIsReadAndNeverReplaced) {
    WriteKnownRows(dir_);
    // Where the journal must go stands a directory, so the file can be read but not opened for writing.
    fs::create_directory(dir_ / "settings.db-wal");
    // Directories under the journal's names stop SQLite from creating those files, for root as
    // well, so this case also runs where the permission test below is skipped.
    fs::create_directory(dir_ / "settings.db-shm");

    SettingsStore store(dir_, Now);
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_FALSE(store.MovedAsideTo().has_value());
    EXPECT_EQ(store.GetInt("rabbit_stomach"), 73);
    EXPECT_EQ(store.GetString("rabbit_name"), "Pip");
    store.SetInt("rabbit_stomach", 5);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(fs::exists(DbPath()));
}

TEST_F(SettingsStoreTest, AReadOnlyDirectoryIsReadAndNeverReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    WriteKnownRows(dir_);
    // Without write permission on the directory no journal can be created beside the database, and
    // the file itself is made read-only too.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(DbPath(), fs::perms::owner_read);
    {
        SettingsStore store(dir_, Now);
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_EQ(store.GetInt("rabbit_stomach"), 73);
        store.SetInt("rabbit_stomach", 5);
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(store.HasPendingWrites());
    }
    // Permissions are given back only after the store has closed. TearDown needs them, since
    // entries cannot be removed from a directory that is not writable.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::permissions(DbPath(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace quill::platform
