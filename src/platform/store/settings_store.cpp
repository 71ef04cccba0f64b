// SQLite-backed settings: everything is loaded at open, dirty keys are written in one transaction.
#include "platform/store/settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/log/log.h"
#include "platform/store/page_scan.h"

namespace quill::platform {
namespace {

// Serves settings from a map in memory and mirrors changes to a SQLite file. Opening checks the
// file and loads it; a damaged file is moved aside, replaced and salvaged, while other trouble
// leads to a read-only run. Getters consult only the map. Setters change the map and record the
// key as dirty, and a later flush or explicit save writes the dirty keys in one transaction. A
// failed save keeps them pending and spaces out the retries. FlushIfDue supplies the only clock
// reading that the flush and retry times are based on.
constexpr const char* CreateTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int','float','text')), value NOT NULL)";
// The kind is replaced together with the value, so a key may change from int to text without
// leaving a mismatched row.
constexpr const char* UpsertSql =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* DeleteSql = "DELETE FROM prefs WHERE key = ?1";

// Only a bad file is moved aside; busy, I/O or permission trouble may pass and leaves the file be.
bool IsDamage(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// A statement finalized at the end of the scope, for the one-off queries of opening.
class Query {
public:
    Query(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // SQLITE_ROW, SQLITE_DONE or the error.
    int Step() {
        if (rc_ != SQLITE_OK) return rc_;
        // Preparing empty SQL succeeds but yields no statement, so a good rc_ alone does not prove
        // there is something to step.
        if (!stmt_) return SQLITE_MISUSE;
        return sqlite3_step(stmt_);
    }
    sqlite3_stmt* Get() const { return stmt_; }
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(stmt_, column);
        if (!text) return {};
        // The byte count is used instead of the terminator, so text with embedded zero bytes comes
        // back whole.
        return std::string(reinterpret_cast<const char*>(text),
                           static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
    }

private:
    // Must stay declared before rc_: members are initialized in this order, and the prepare call
    // in rc_'s initializer fills stmt_. The other way round, the nullptr here would overwrite the
    // statement.
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs one step; the statement is reset and unbound either way so it never holds old pointers.
int StepOnce(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path out = path;
    // += appends to the file name itself, giving settings.db-wal; the / operator would start a new
    // path component.
    out += suffix;
    return out;
}

// `base`, or `base` with -2, -3 ... when a file of that name is already there.
std::filesystem::path FreePath(const std::filesystem::path& base) {
    std::filesystem::path target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n)
        target = WithSuffix(base, fmt::format("-{}", n));
    return target;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const std::filesystem::path& dataDir, int64_t nowUnix)
    : path_(dataDir / "settings.db"), mode_(Mode::ReadWrite) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) log::Error("settings: cannot create {}: {}", dataDir.string(), ec.message());

    // A clean close leaves no journal behind and has just refreshed the copy: the start need not copy again.
    const auto journal = WithSuffix(path_, "-wal");
    const bool closedCleanly =
        !std::filesystem::exists(journal, ec) || std::filesystem::file_size(journal, ec) == 0;
    const bool copied = std::filesystem::exists(WithSuffix(path_, ".bak"), ec);

    OpenResult result = OpenDatabase();
    if (result == OpenResult::Ok) result = LoadAll();
    if (result == OpenResult::Ok) {
        if (!closedCleanly || !copied) RefreshBackup();
        return;
    }

    if (db_ && result == OpenResult::Damaged) {
        // Closing must neither checkpoint into nor delete what is about to be kept aside.
        int on = 1;
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &on);
    }
    if (result == OpenResult::Unavailable && db_) {
        readOnlyReason_ = sqlite3_errmsg(db_);
    }
    // Another connection's lock passes, and space can be freed: such a store is tried again for writing
    // as failed saves are retried.
    retryOpen_ = result == OpenResult::Unavailable;
    CloseDatabase();
    values_.clear();
    unreadable_.clear();
    if (result == OpenResult::Damaged) {
        MoveAsideAndRecreate(nowUnix);
    } else {
        OpenReadOnly();
    }
}

SettingsStore::~SettingsStore() {
    if (db_ && HasPendingWrites()) SaveNow();
    // A clean close leaves a verified copy of what it saved.
    if (db_ && mode_ == Mode::ReadWrite && !HasPendingWrites() && failedSaves_ == 0) RefreshBackup();
    CloseDatabase();
}

SettingsStore::OpenResult SettingsStore::OpenDatabase() {
    const auto fail = [this](const char* what, int rc) {
        log::Error("settings: {} failed for {}: {}", what, path_.string(),
                   db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    };

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail("open", rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    // A file we may not write to opens read-only without an error; it must not pass for ours.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        log::Error("settings: {} can only be read", path_.string());
        return OpenResult::Unavailable;
    }

    {
        // Rows that break a column rule are not damage: the loader skips them one by one.
        Query check(db_, "PRAGMA quick_check");
        while ((rc = check.Step()) == SQLITE_ROW) {
            const std::string finding = check.Text(0);
            if (finding == "ok" || finding.starts_with("CHECK constraint failed") ||
                finding.starts_with("NULL value in")) {
                continue;
            }
            log::Error("settings: {} failed its check: {}", path_.string(), finding);
            return OpenResult::Damaged;
        }
        if (rc != SQLITE_DONE) return fail("quick_check", rc);
    }

    // Nothing is written until the file is known to be ours.
    bool needsTable = false;
    if (OpenResult schema = CheckSchema(needsTable); schema != OpenResult::Ok) return schema;

    {
        Query mode(db_, "PRAGMA journal_mode=WAL");
        rc = mode.Step();
        if (rc != SQLITE_ROW) return fail("journal_mode", rc);
        if (mode.Text(0) != "wal") {
            log::Error("settings: {} refused WAL mode ({})", path_.string(), mode.Text(0));
            return OpenResult::Unavailable;
        }
    }
    sync_.reset();
    if (!SetSync(Sync::Durable)) return fail("synchronous", sqlite3_errcode(db_));

    if (needsTable && !Exec(db_, CreateTableSql)) return fail("creating the table", sqlite3_errcode(db_));

    rc = sqlite3_prepare_v2(db_, UpsertSql, -1, &upsert_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, DeleteSql, -1, &delete_, nullptr);
    if (rc != SQLITE_OK) return fail("prepare", rc);
    return OpenResult::Ok;
}

// Only reads, so the read-only path can use it too. Ok with needsTable set means the database has
// no tables yet and there is nothing to load.
SettingsStore::OpenResult SettingsStore::CheckSchema(bool& needsTable) {
    bool hasPrefs = false;
    bool hasOthers = false;
    {
        Query tables(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        int rc;
        while ((rc = tables.Step()) == SQLITE_ROW) (tables.Text(0) == "prefs" ? hasPrefs : hasOthers) = true;
        if (rc != SQLITE_DONE) {
            log::Error("settings: reading the schema of {} failed: {}", path_.string(), sqlite3_errmsg(db_));
            return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
        }
    }

    if (!hasPrefs) {
        // Someone else's database: do not write our table into it.
        if (hasOthers) {
            log::Error("settings: {} holds tables of another program", path_.string());
            // Reporting damage sends the file down the move-aside path, so a new database can take
            // its name.
            return OpenResult::Damaged;
        }
        needsTable = true;
        return OpenResult::Ok;
    }

    Query info(db_, "PRAGMA table_info(prefs)");
    static constexpr const char* Expected[] = {"key", "kind", "value"};
    size_t columns = 0;
    bool matches = true;
    int rc;
    while ((rc = info.Step()) == SQLITE_ROW) {
        const bool isKey = columns == 0;
        // In table_info, column 1 is the name and column 5 the position in the primary key, 0 for
        // none. Names must match in order, and only the first column may be a key.
        if (columns >= std::size(Expected) || info.Text(1) != Expected[columns] ||
            (sqlite3_column_int(info.Get(), 5) != 0) != isKey) {
            matches = false;
        }
        ++columns;
    }
    if (rc != SQLITE_DONE) return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    // The loop cannot notice missing columns: a table with just key and kind matches twice, and
    // only the count, 2 against 3, rejects it.
    if (!matches || columns != std::size(Expected)) {
        log::Error("settings: {} has a prefs table of the wrong shape", path_.string());
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

namespace {

// A stored value when it matches its kind.
std::optional<SettingsStore::Value> CheckedValue(const std::string& kind, const SqlValue& stored) {
    if (kind == "int") {
        if (const auto* i = std::get_if<int64_t>(&stored)) return *i;
    } else if (kind == "float") {
        const auto* i = std::get_if<int64_t>(&stored);
        const auto* d = std::get_if<double>(&stored);
        const double value = d ? *d : i ? static_cast<double>(*i) : NAN;
        // Out of float range would read as infinity.
        if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max())
            return static_cast<float>(value);
    } else if (kind == "text") {
        if (const auto* text = std::get_if<std::string>(&stored)) return *text;
    }
    return std::nullopt;
}

SqlValue ColumnValue(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(row, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(row, column);
        case SQLITE_TEXT: {
            const auto* text = sqlite3_column_text(row, column);
            return std::string(reinterpret_cast<const char*>(text),
                               static_cast<size_t>(sqlite3_column_bytes(row, column)));
        }
        case SQLITE_BLOB:
            return SqlBlob{};
        default:
            return std::monostate{};
    }
}

}  // namespace

std::optional<SettingsStore::Value> SettingsStore::ReadRow(sqlite3_stmt* row, const std::string& key,
                                                           const std::filesystem::path& from) {
    const auto* kindText = sqlite3_column_text(row, 1);
    const std::string kind = kindText ? reinterpret_cast<const char*>(kindText) : "";
    if (auto value = CheckedValue(kind, ColumnValue(row, 2))) return value;
    static constexpr const char* TypeNames[] = {"", "integer", "real", "text", "blob", "null"};
    log::Error("settings: {} has a bad row for key '{}' (kind '{}' holding {}); it reads as absent",
               from.string(), key, kind, TypeNames[std::clamp(sqlite3_column_type(row, 2), 0, 5)]);
    return std::nullopt;
}

SettingsStore::OpenResult SettingsStore::LoadAll() {
    values_.clear();
    unreadable_.clear();
    Query rows(db_, "SELECT key, kind, value FROM prefs");
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        std::string key = rows.Text(0);
        if (auto value = ReadRow(rows.Get(), key, path_)) {
            values_[key] = std::move(*value);
        } else {
            // Remembered apart from values_, so the key reads as absent although its row is in the
            // file.
            unreadable_.insert(std::move(key));
        }
    }
    if (rc != SQLITE_DONE) {
        log::Error("settings: reading {} failed: {}", path_.string(), sqlite3_errmsg(db_));
        if (!IsDamage(rc)) readOnlyReason_ = sqlite3_errmsg(db_);
        // A scan that breaks off must not leave half the settings looking like a complete set.
        values_.clear();
        unreadable_.clear();
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

// Finalizes the statements first, since sqlite3_close_v2 keeps a connection alive while any
// remain. Repeated calls are harmless because the pointers are cleared and finalizing null does
// nothing.
void SettingsStore::CloseDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    upsert_ = nullptr;
    delete_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SettingsStore::MoveAsideAndRecreate(int64_t nowUnix) {
    // Two damaged opens in the same second must not overwrite the first file kept aside.
    const std::filesystem::path target = FreePath(WithSuffix(path_, fmt::format(".corrupt-{}", nowUnix)));
    std::error_code ec;

    bool moved = false;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const auto from = WithSuffix(path_, suffix);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, WithSuffix(target, suffix), ec);
        if (ec) {
            log::Error("settings: cannot move {} aside: {}", from.string(), ec.message());
            std::filesystem::remove(from, ec);
        } else if (*suffix == '\0') {
            moved = true;
        }
    }
    if (moved) {
        movedAside_ = target;
        log::Error("settings: {} was damaged; moved it to {} and started afresh", path_.string(),
                   target.string());
    }

    if (OpenDatabase() != OpenResult::Ok) {
        if (db_) readOnlyReason_ = sqlite3_errmsg(db_);
        CloseDatabase();
        log::Error("settings: cannot create a fresh {}; nothing will be saved this run", path_.string());
        mode_ = Mode::ReadOnly;
    }
    // The verified copy first, then whatever the damaged file still holds over it: that is newer.
    const std::set<std::string> restored = RestoreBackup();
    if (moved) Salvage(target, restored);
    if (!restored.empty() || salvaged_ > 0) SaveNow();
}

std::set<std::string> SettingsStore::RestoreBackup() {
    std::set<std::string> restored;
    const std::filesystem::path backup = WithSuffix(path_, ".bak");
    std::error_code ec;
    if (!std::filesystem::exists(backup, ec)) return restored;
    sqlite3* db = nullptr;
    bool whole = false;
    if (sqlite3_open_v2(backup.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        Query check(db, "PRAGMA integrity_check");
        whole = check.Step() == SQLITE_ROW && check.Text(0) == "ok";
    }
    if (whole) {
        Query rows(db, "SELECT key, kind, value FROM prefs");
        while (rows.Step() == SQLITE_ROW) {
            std::string key = rows.Text(0);
            if (auto value = ReadRow(rows.Get(), key, backup)) {
                values_[key] = std::move(*value);
                MarkDirty(key);
                restored.insert(std::move(key));
            }
        }
    }
    sqlite3_close_v2(db);
    if (!whole) {
        log::Error("settings: the copy {} is damaged too; it is not used", backup.string());
    } else {
        restored_ = restored.size();
        log::Error("settings: restored {} rows from the copy {}", restored_, backup.string());
    }
    return restored;
}

void SettingsStore::RefreshBackup() {
    CopyFile(WithSuffix(path_, ".bak"));
}

void SettingsStore::Salvage(const std::filesystem::path& damaged, const std::set<std::string>& restored) {
    // Each key once, from the damaged file; its value replaces the copy's, and an unreadable row leaves it.
    std::set<std::string> found;
    const auto take = [&](std::string key, std::optional<Value> value) {
        if (found.contains(key)) return;
        if (value) {
            unreadable_.erase(key);
            values_[key] = std::move(*value);
            MarkDirty(key);
            ++salvaged_;
            found.insert(std::move(key));
        } else if (!values_.contains(key)) {
            unreadable_.insert(std::move(key));
        }
    };

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(damaged.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // A scan stops at the first bad page; scanning back from the end reaches the rows after it.
        for (const char* sql : {"SELECT key, kind, value FROM prefs ORDER BY rowid",
                                "SELECT key, kind, value FROM prefs ORDER BY rowid DESC"}) {
            Query rows(db, sql);
            while (rows.Step() == SQLITE_ROW) {
                std::string key = rows.Text(0);
                if (!found.contains(key)) take(key, ReadRow(rows.Get(), key, damaged));
            }
        }
    }
    sqlite3_close_v2(db);
    const size_t fromTree = salvaged_;

    // Rows the b-tree no longer leads to may still sit on their leaf pages, in the file or its journal.
    // The journal's last committed copy of a key is its newest; two different copies in the main file
    // (a page freed since) cannot be told apart and are left to the verified copy.
    std::map<std::string, Value> fromJournal, fromMain;
    std::set<std::string> ambiguous;
    for (const ScannedRecord& record : ScanTableLeafRecords(damaged)) {
        if (record.columns.size() != 3) continue;
        const auto* key = std::get_if<std::string>(&record.columns[0]);
        const auto* kind = std::get_if<std::string>(&record.columns[1]);
        if (!key || !kind || found.contains(*key)) continue;
        auto value = CheckedValue(*kind, record.columns[2]);
        if (!value) continue;
        if (record.fromJournal) {
            fromJournal[*key] = std::move(*value);
        } else if (auto [it, added] = fromMain.emplace(*key, *value); !added && it->second != *value) {
            ambiguous.insert(*key);
        }
    }
    for (auto& [key, value] : fromJournal) take(key, std::move(value));
    for (auto& [key, value] : fromMain) {
        if (!ambiguous.contains(key)) take(key, std::move(value));
    }

    if (salvaged_ == 0) return;
    log::Error("settings: carried {} rows over from {} ({} found on its pages){}", salvaged_,
               damaged.string(), salvaged_ - fromTree,
               restored.empty() ? "" : fmt::format(", over {} rows of the copy", restored.size()));
}

void SettingsStore::OpenReadOnly() {
    mode_ = Mode::ReadOnly;
    if (readOnlyReason_.empty()) readOnlyReason_ = "the file could not be opened for writing";
    // Read-only first; if even that cannot see the journal, the main file alone as it was last checkpointed.
    std::string uri = "file:";
    for (unsigned char c : path_.string()) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
            uri += fmt::format("%{:02X}", c);
        } else {
            uri += static_cast<char>(c);
        }
    }
    // Only a store read whole may later be written: the run's writes were worked out from what it read, and
    // written over rows it never saw they would replace newer values. Without the journal the main file is
    // whole only when the journal is empty.
    bool readWhole = false;
    std::error_code ec;
    const auto wal = WithSuffix(path_, "-wal");
    const bool journalEmpty = !std::filesystem::exists(wal, ec) || std::filesystem::file_size(wal, ec) == 0;
    for (const std::string& name : {uri, uri + "?immutable=1"}) {
        int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, BusyTimeoutMs);
            bool needsTable = false;
            if (CheckSchema(needsTable) == OpenResult::Ok && (needsTable || LoadAll() == OpenResult::Ok)) {
                CloseDatabase();
                readWhole = name == uri || journalEmpty;
                break;
            }
        }
        CloseDatabase();
        values_.clear();
        unreadable_.clear();
    }
    retryOpen_ = retryOpen_ && readWhole;
    log::Error("settings: {} is not writable ({}); read {} settings; {}", path_.string(), readOnlyReason_,
               values_.size(), retryOpen_ ? "saves are tried again later" : "nothing will be saved this run");
}

std::optional<std::filesystem::path> SettingsStore::KeepCopy(const std::string& suffix) {
    if (mode_ == Mode::Memory) return std::filesystem::path();
    const std::filesystem::path target = FreePath(WithSuffix(path_, suffix));
    if (!CopyFile(target)) return std::nullopt;
    return target;
}

// SQLite's online backup of the live connection (so what the journal holds is in it), checked, synced and
// renamed into place: a reader never finds half a copy under the final name.
bool SettingsStore::CopyFile(const std::filesystem::path& target) {
    const std::filesystem::path partial = WithSuffix(target, ".partial");
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(WithSuffix(partial, suffix), ec);
    std::string error;
    sqlite3* out = nullptr;
    sqlite3* from = db_;
    if (!from) {
        error = "the store has no open file";
    } else if (sqlite3_open_v2(partial.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
               SQLITE_OK) {
        error = sqlite3_errmsg(out);
    } else {
        // No journal: a copy cut off part way is only ever the partial file, which nothing reads.
        Exec(out, "PRAGMA journal_mode=OFF");
        if (sqlite3_backup* backup = sqlite3_backup_init(out, "main", from, "main")) {
            const int rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE) error = sqlite3_errstr(rc);
        } else {
            error = sqlite3_errmsg(out);
        }
        if (error.empty()) {
            Query check(out, "PRAGMA integrity_check");
            if (check.Step() != SQLITE_ROW || check.Text(0) != "ok") error = "the copy failed its check";
        }
    }
    if (out && sqlite3_close(out) != SQLITE_OK && error.empty()) error = "closing the copy failed";
    if (error.empty()) {
        std::filesystem::rename(partial, target, ec);
        if (ec) error = ec.message();
    }
    if (!error.empty()) {
        std::filesystem::remove(partial, ec);
        log::Error("settings: cannot copy {} to {}: {}", path_.string(), target.string(), error);
        return false;
    }
    return true;
}

bool SettingsStore::HasKey(const std::string& key) const {
    return values_.contains(key);
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* value = std::get_if<int64_t>(&it->second);
    if (!value) return defaultValue;
    // Values outside 32 bits are clamped, not wrapped: 3000000000 reads as 2147483647.
    return static_cast<int>(std::clamp<int64_t>(*value, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}

int64_t SettingsStore::GetInt64(const std::string& key, int64_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* value = std::get_if<int64_t>(&it->second);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Kinds are not converted: after SetInt(key, 3), GetFloat(key, 0.5f) returns 0.5.
    const auto* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int64_t value) {
    values_[key] = value;
    MarkDirty(key);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    MarkDirty(key);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    MarkDirty(key);
}

void SettingsStore::DeleteKey(const std::string& key) {
    // Absent from the map means the file does not hold it either, unless its row could not be read.
    const bool unreadable = unreadable_.erase(key) > 0;
    if (values_.erase(key) == 0 && !unreadable) return;
    MarkDirty(key);
}

void SettingsStore::DeleteAll() {
    values_.clear();
    unreadable_.clear();
    dirty_.clear();
    allDeleted_ = true;
    if (!firstUnsavedAt_ && lastFlushCheck_) firstUnsavedAt_ = lastFlushCheck_;
}

void SettingsStore::MarkDirty(const std::string& key) {
    dirty_.insert(key);
    // Writes between frames count from the last clock reading, so a flush is never late.
    if (!firstUnsavedAt_ && lastFlushCheck_) firstUnsavedAt_ = lastFlushCheck_;
}

bool SettingsStore::ReleaseSaves() {
    savesHeld_ = false;
    // Goes through Save, so a retry wait from an earlier failure still counts.
    return Save();
}

// Drops unsaved changes and detaches from the file. The values stay readable, and later saves
// succeed without writing.
void SettingsStore::Abandon() {
    savesHeld_ = false;
    ClearPending();
    CloseDatabase();
    mode_ = Mode::Memory;
}

void SettingsStore::ClearPending() {
    durablePending_ = false;
    dirty_.clear();
    allDeleted_ = false;
    firstUnsavedAt_.reset();
}

bool SettingsStore::Save() {
    return TrySave(true, Sync::Durable);
}

bool SettingsStore::SaveNow() {
    return TrySave(false, Sync::Durable);
}

bool SettingsStore::SaveAtQuit() {
    busyTimeoutMs_ = QuitBusyTimeoutMs;
    if (db_) sqlite3_busy_timeout(db_, busyTimeoutMs_);
    const bool saved = TrySave(false, Sync::Durable);
    busyTimeoutMs_ = BusyTimeoutMs;
    if (db_) sqlite3_busy_timeout(db_, busyTimeoutMs_);
    return saved;
}

bool SettingsStore::TryReopen() {
    CloseDatabase();
    const OpenResult result = OpenDatabase();
    if (result == OpenResult::Ok) {
        mode_ = Mode::ReadWrite;
        retryOpen_ = false;
        readOnlyReason_.clear();
        log::Info("settings: {} can be written now; saving what this run kept", path_.string());
        return true;
    }
    if (db_) readOnlyReason_ = sqlite3_errmsg(db_);
    CloseDatabase();
    // Found damaged now, the file is left as it is: this run's values stay in memory, and the next start
    // deals with the file.
    if (result == OpenResult::Damaged) retryOpen_ = false;
    return false;
}

// In WAL mode FULL syncs the journal at every commit and NORMAL never does; a durable commit also makes
// every cheap one before it durable, as they sit ahead of it in the same journal.
bool SettingsStore::SetSync(Sync sync) {
    if (sync_ == sync) return true;
    if (!Exec(db_, sync == Sync::Durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL"))
        return false;
    sync_ = sync;
    return true;
}

bool SettingsStore::TrySave(bool waitForRetryTime, Sync sync) {
    if (!HasPendingWrites()) return true;
    if (mode_ == Mode::Memory) {
        ClearPending();
        return true;
    }
    if (sync == Sync::Durable) durablePending_ = true;
    const bool retryTimeToCome =
        waitForRetryTime && retryAt_ && lastFlushCheck_ && *lastFlushCheck_ < *retryAt_;
    // A try may wait out the busy timeout, so before the clock runs (the scene's build) none is made.
    const bool mayReopen = !retryTimeToCome && (lastFlushCheck_ || !waitForRetryTime);
    if (mode_ == Mode::ReadOnly && retryOpen_ && mayReopen && TryReopen()) {
        // Writable now: everything kept since the start is saved below.
    } else if (mode_ == Mode::ReadOnly || !db_) {
        if (!retryTimeToCome) SaveFailed(SQLITE_READONLY, readOnlyReason_);
        return false;
    }
    if (savesHeld_) return true;
    if (retryTimeToCome) return false;
    if (!SetSync(sync)) {
        SaveFailed(sqlite3_errcode(db_), fmt::format("cannot set how a save syncs: {}", sqlite3_errmsg(db_)));
        return false;
    }
    if (!Exec(db_, "BEGIN IMMEDIATE")) {
        SaveFailed(sqlite3_errcode(db_), fmt::format("cannot start a save: {}", sqlite3_errmsg(db_)));
        return false;
    }
    if (WritePending() && Exec(db_, "COMMIT")) {
        const bool wiped = allDeleted_;
        ClearPending();
        if (failedSaves_ > 0)
            log::Info("settings: {} saved again after {} failed saves", path_.string(), failedSaves_);
        failedSaves_ = 0;
        loggedFailures_.clear();
        retryAt_.reset();
        if (commitObserver_) commitObserver_(sync == Sync::Durable);
        // A copy of the game before a wipe must never be restored into the new one.
        if (wiped) RefreshBackup();
        return true;
    }
    SaveFailed(sqlite3_errcode(db_), sqlite3_errmsg(db_));
    // A failed COMMIT may already have rolled back on its own.
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return false;
}

void SettingsStore::SaveFailed(int rc, const std::string& message) {
    ++failedSaves_;
    if (lastFlushCheck_) {
        // The wait doubles per failure: failures 1, 2, 3 and 4 give 1, 2, 4 and 8 times
        // AutoFlushSeconds, up to MaxRetrySeconds. Capping the exponent at 16 keeps the power
        // bounded.
        const double wait =
            std::min(MaxRetrySeconds, AutoFlushSeconds * std::exp2(std::min(failedSaves_ - 1, 16)));
        retryAt_ = *lastFlushCheck_ + wait;
    }
    // Each primary error code is logged once until a save succeeds, so repeated retries do not
    // flood the log.
    if (loggedFailures_.insert(rc & 0xff).second) {
        log::Error("settings: saving {} failed: {}; the writes stay pending and are retried", path_.string(),
                   message);
    }
}

bool SettingsStore::WritePending() {
    // The wipe has to precede the loop, or it would delete the rows just written.
    if (allDeleted_ && !Exec(db_, "DELETE FROM prefs")) return false;
    for (const std::string& key : dirty_) {
        const auto it = values_.find(key);
        if (it == values_.end()) {
            // SQLITE_STATIC means SQLite does not copy the bytes. The key stays in dirty_ during
            // the step, and StepOnce unbinds it afterwards.
            sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (StepOnce(delete_) != SQLITE_DONE) return false;
            continue;
        }
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const Value& value = it->second;
        if (const auto* i = std::get_if<int64_t>(&value)) {
            sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int64(upsert_, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
            sqlite3_bind_double(upsert_, 3, *f);
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 2, "text", -1, SQLITE_STATIC);
            sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (StepOnce(upsert_) != SQLITE_DONE) return false;
    }
    return true;
}

void SettingsStore::FlushIfDue(double realSeconds) {
    lastFlushCheck_ = realSeconds;
    if (!HasPendingWrites() || (mode_ == Mode::ReadOnly && !retryOpen_)) return;
    // Writes made before the first clock reading start counting now.
    if (!firstUnsavedAt_) {
        firstUnsavedAt_ = realSeconds;
        return;
    }
    if (realSeconds - *firstUnsavedAt_ < AutoFlushSeconds) return;
    if (retryAt_ && realSeconds < *retryAt_) return;
    TrySave(true, durablePending_ ? Sync::Durable : Sync::Cheap);
}

}  // namespace quill::platform
