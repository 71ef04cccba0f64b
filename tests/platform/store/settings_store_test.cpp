// Settings store: kinds, durability, flushing, damaged files and literal keys.
#include "platform/store/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace quill::platform {
namespace {

namespace fs = std::filesystem;

constexpr int64_t Now = 1'700'000'000;

fs::path MakeTempDir() {
    const char* env = std::getenv("QUILL_TEST_TMP");
    const fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("settings-") + info->test_suite_name() + "-" + info->name() + "-" +
                       std::to_string(::getpid());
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
    explicit RawDb(const fs::path& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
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

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = MakeTempDir(); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path DbPath() const { return dir_ / "settings.db"; }

    fs::path dir_;
};

TEST_F(SettingsStoreTest, EachKindRoundTripsThroughTheFileWithItsSqliteType) {
    constexpr int64_t After2038 = 4'102'444'800;  // 2100-01-01
    {
        SettingsStore store(dir_, Now);
        store.SetInt("count", -42);
        store.SetInt("born", After2038);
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
    const std::string typeOf = "SELECT typeof(value) || ':' || kind FROM prefs WHERE key = ?1";
    EXPECT_EQ(raw.One(typeOf, "count"), "integer:int");
    EXPECT_EQ(raw.One(typeOf, "born"), "integer:int");
    EXPECT_EQ(raw.One(typeOf, "size"), "real:float");
    EXPECT_EQ(raw.One(typeOf, "name"), "text:text");
    EXPECT_EQ(raw.One("PRAGMA journal_mode"), "wal");
}

TEST_F(SettingsStoreTest, WritesAreVisibleAtOnceButOnDiskOnlyAfterSave) {
    SettingsStore store(dir_, Now);
    store.SetInt("stomach", 70);
    EXPECT_TRUE(store.HasKey("stomach"));
    EXPECT_EQ(store.GetInt("stomach", 50), 70);
    EXPECT_TRUE(store.HasPendingWrites());
    {
        SettingsStore other(dir_, Now);
        EXPECT_FALSE(other.HasKey("stomach"));
    }
    ASSERT_TRUE(store.Save());
    SettingsStore other(dir_, Now);
    EXPECT_EQ(other.GetInt("stomach"), 70);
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
    EXPECT_EQ(reopened.GetInt("k", 9), 9);
    EXPECT_EQ(RawDb(DbPath()).One("SELECT typeof(value) FROM prefs WHERE key = 'k'"), "text");
}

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

TEST_F(SettingsStoreTest, DeletingAKeyThatWasNeverThereLeavesNothingPending) {
    SettingsStore store(dir_, Now);
    store.DeleteKey("absent");
    EXPECT_FALSE(store.HasPendingWrites());
}

TEST_F(SettingsStoreTest, FlushIfDueSavesOnceTheOldestWriteHasWaited) {
    SettingsStore store(dir_, Now);
    RawDb raw(DbPath());
    const std::string count = "SELECT count(*) FROM prefs";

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
    store.FlushIfDue(500.0);
    EXPECT_TRUE(store.HasPendingWrites());
    store.FlushIfDue(501.0);
    EXPECT_TRUE(store.HasPendingWrites());
    store.FlushIfDue(502.0);
    EXPECT_FALSE(store.HasPendingWrites());
}

TEST_F(SettingsStoreTest, FailedSaveKeepsWritesForTheNextAttempt) {
    SettingsStore store(dir_, Now);
    store.SetInt("stomach", 80);
    {
        RawDb locker(DbPath());
        locker.Exec("BEGIN IMMEDIATE");  // holds the write lock
        log::ClearRecentLines();
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(store.HasPendingWrites());
        EXPECT_EQ(store.GetInt("stomach"), 80);
        ASSERT_FALSE(log::RecentLines().empty());
        EXPECT_EQ(log::RecentLines().back().level, log::Level::Error);

        // A failed flush waits another interval before trying again.
        store.FlushIfDue(0.0);
        store.FlushIfDue(SettingsStore::AutoFlushSeconds);
        EXPECT_TRUE(store.HasPendingWrites());
        locker.Exec("ROLLBACK");
    }
    store.FlushIfDue(SettingsStore::AutoFlushSeconds + 1.0);
    EXPECT_TRUE(store.HasPendingWrites());
    store.FlushIfDue(2.0 * SettingsStore::AutoFlushSeconds);
    EXPECT_FALSE(store.HasPendingWrites());
    SettingsStore reopened(dir_, Now);
    EXPECT_EQ(reopened.GetInt("stomach"), 80);
}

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
    EXPECT_FALSE(reopened.HasKey("it"));
    EXPECT_EQ(RawDb(DbPath()).One("SELECT count(*) FROM prefs"), std::to_string(keys.size()));
}

struct DamageCase {
    const char* label;
    void (*make)(const fs::path& db);
};

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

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
    {"row of an unknown kind",
     [](const fs::path& db) {
         RawDb raw(db);
         raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)");
         raw.Exec("INSERT INTO prefs VALUES('rabbit_level', 'bool', 1)");
     }},
    {"int row holding text",
     [](const fs::path& db) {
         RawDb raw(db);
         raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)");
         raw.Exec("INSERT INTO prefs VALUES('rabbit_level', 'int', 'three')");
     }},
};

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndTheGameGoesOn) {
    for (const auto& c : DamageCases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(DbPath());
        const bool hadWal = fs::exists(dir_ / "settings.db-wal");

        log::ClearRecentLines();
        SettingsStore store(dir_, Now);
        const fs::path aside = dir_ / "settings.db.corrupt-1700000000";
        ASSERT_EQ(store.MovedAsideTo(), aside);
        EXPECT_TRUE(fs::exists(aside));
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

TEST_F(SettingsStoreTest, UnusableDataDirRunsInMemory) {
    WriteBytes(dir_ / "blocker", "a file where a directory should be");
    SettingsStore store(dir_ / "blocker" / "data", Now);
    EXPECT_FALSE(store.MovedAsideTo().has_value());
    store.SetString("rabbit_name", "Pip");
    EXPECT_EQ(store.GetString("rabbit_name"), "Pip");
    EXPECT_TRUE(store.Save());
    store.FlushIfDue(0.0);
    store.FlushIfDue(10.0);
    EXPECT_FALSE(store.HasPendingWrites());
}

}  // namespace
}  // namespace quill::platform
