// The key-value settings store: an in-memory map backed by SQLite (<data-dir>/settings.db).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace quill::platform {

// Reads come from the map loaded at open; writes update the map at once and mark the key dirty;
// Save() writes every dirty key (and deletions) in one transaction and returns once the journal has been
// synced, so what it wrote survives a power cut. The owner also calls FlushIfDue() every frame so an unsaved
// write reaches the file within AutoFlushSeconds; that flush does not wait for the disk (a kill cannot lose
// it, a power cut may), and the next Save() makes it durable along with its own writes.
//
// Loading keeps every good row: a row whose value does not match its kind is logged and skipped, so its
// key reads as absent. After a clean open and a clean close the store keeps a verified copy of itself
// (settings.db.bak). A damaged file is moved aside as settings.db.corrupt-<unix time>; the fresh file
// gets the copy's rows and, over them, every row that can still be read from the damaged one (through
// its b-tree, or off its leaf pages and its journal when the tree is broken), and the game goes on.
// A file that is busy (locked by another program) or unavailable (read-only directory, full disk) is
// never replaced: what can be read is loaded and the store runs read-only, so Save() fails honestly and
// the game can say so instead of starting a new player. Such a store is tried for writing again as failed
// saves are retried, and once it opens it saves every write kept since the start.
class SettingsStore {
public:
    using Value = std::variant<int64_t, float, std::string>;
    static constexpr double AutoFlushSeconds = 2.0;
    // How long a statement waits for another connection's lock before it counts as busy.
    static constexpr int BusyTimeoutMs = 250;
    // Failed saves are retried after AutoFlushSeconds, doubling up to this.
    static constexpr double MaxRetrySeconds = 64.0;
    // The save at quit waits this long for another connection's lock: there is no later try.
    static constexpr int QuitBusyTimeoutMs = 2000;

    enum class Mode {
        Memory,     // no file: tools and tests
        ReadWrite,  // the file is ours
        ReadOnly,   // the file could not be opened for writing: nothing is ever written
    };

    // Opens (or creates) <dataDir>/settings.db; `nowUnix` names a damaged file moved aside.
    SettingsStore(const std::filesystem::path& dataDir, int64_t nowUnix);
    // An in-memory store that never touches the disk (tools and tests that need no persistence).
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool HasKey(const std::string& key) const;
    // A key of another kind reads as the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;  // clamped to 32 bits
    int64_t GetInt64(const std::string& key, int64_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    void SetInt(const std::string& key, int64_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Makes every pending write durable in one transaction. Returns false when the disk refused it or
    // the store is read-only; the writes stay pending. After a failure, saves are not tried again until
    // the retry time has come (AutoFlushSeconds, doubling to MaxRetrySeconds, on the FlushIfDue clock);
    // each kind of failure is logged once until a save succeeds again.
    bool Save();
    // Save() without waiting for the retry time.
    bool SaveNow();
    // SaveNow() that waits up to QuitBusyTimeoutMs for a busy writer: the last chance at quit.
    bool SaveAtQuit();
    bool HasPendingWrites() const { return allDeleted_ || !dirty_.empty(); }
    // While saves are held, Save() and SaveNow() keep the writes pending (and report success, unless the
    // store is read-only); ReleaseSaves() saves them. Abandon() instead closes the file without saving what
    // is pending and keeps every later write in memory only. A windowed start holds the first scene's saves
    // until its window is open, so a start that fails there leaves the saved game as it found it.
    void HoldSaves() { savesHeld_ = true; }
    bool ReleaseSaves();
    void Abandon();
    // Writes out pending writes once the oldest has waited AutoFlushSeconds of real time (`realSeconds` is
    // the app's clock). Durable only when it retries a Save() that failed or was held.
    void FlushIfDue(double realSeconds);

    // Copies what the file holds (pending writes are not in it) to <settings.db><suffix>, or to
    // <...>-2, -3 ... when that exists; the copy is written beside it, checked and then renamed into place,
    // so a file by that name is always whole. Returns the copy's path, or nothing when it failed (logged).
    // An in-memory store has no file to copy and returns an empty path.
    std::optional<std::filesystem::path> KeepCopy(const std::string& suffix);

    Mode GetMode() const { return mode_; }
    bool IsReadOnly() const { return mode_ == Mode::ReadOnly; }
    // Progress is not being kept: the store is read-only, or its last save failed (until one succeeds).
    bool SavesFailing() const { return mode_ == Mode::ReadOnly || failedSaves_ > 0; }
    // Why a read-only store could not be opened for writing (the SQLite message), for logs and notices.
    const std::string& ReadOnlyReason() const { return readOnlyReason_; }
    // Keys whose stored row was skipped at open because it could not be read as its kind (until deleted).
    const std::set<std::string>& UnreadableKeys() const { return unreadable_; }
    bool WasUnreadable(const std::string& key) const { return unreadable_.contains(key); }

    const std::filesystem::path& Path() const { return path_; }
    // The file a damaged database was moved to at open, if that happened.
    const std::optional<std::filesystem::path>& MovedAsideTo() const { return movedAside_; }
    // How many rows were carried over from the damaged file, and restored from the verified copy.
    size_t SalvagedRows() const { return salvaged_; }
    size_t RestoredRows() const { return restored_; }

    // What the file holds after each successful commit (every pending write is in it then), for tools
    // that check what a crash at any point would leave; `durable` says whether the commit was synced.
    using CommitObserver = std::function<void(bool durable)>;
    void SetCommitObserver(CommitObserver observer) { commitObserver_ = std::move(observer); }
    const std::map<std::string, Value>& Values() const { return values_; }

private:
    // Damaged files are moved aside; an unavailable one (locked, read-only, full) is left alone.
    enum class OpenResult { Ok, Damaged, Unavailable };

    OpenResult OpenDatabase();
    OpenResult LoadAll();
    OpenResult CheckSchema(bool& needsTable);
    void CloseDatabase();
    void MoveAsideAndRecreate(int64_t nowUnix);
    bool CopyFile(const std::filesystem::path& target);
    // Rows of the damaged file, read through its b-tree and off its leaf pages, over the restored ones.
    void Salvage(const std::filesystem::path& damaged, const std::set<std::string>& restored);
    // Loads settings.db.bak when it passes its integrity check; the keys it restored.
    std::set<std::string> RestoreBackup();
    void RefreshBackup();
    void OpenReadOnly();
    // Opens a store that was unavailable at start for writing; false (and still read-only) while it cannot
    // be.
    bool TryReopen();
    // A row's value when it matches its kind; otherwise logs and returns nothing.
    std::optional<Value> ReadRow(sqlite3_stmt* row, const std::string& key,
                                 const std::filesystem::path& from);
    void MarkDirty(const std::string& key);
    enum class Sync { Durable, Cheap };
    bool TrySave(bool waitForRetryTime, Sync sync);
    bool SetSync(Sync sync);
    bool WritePending();
    void ClearPending();
    void SaveFailed(int rc, const std::string& message);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;  // keys written or deleted since the last successful save
    bool allDeleted_ = false;      // DeleteAll since the last successful save
    bool savesHeld_ = false;
    std::optional<double> firstUnsavedAt_;
    std::optional<double> lastFlushCheck_;  // the app clock at the last FlushIfDue, once known
    std::optional<std::filesystem::path> movedAside_;
    size_t salvaged_ = 0;
    size_t restored_ = 0;
    Mode mode_ = Mode::Memory;
    std::string readOnlyReason_;
    std::set<std::string> unreadable_;
    // Failed saves since the last success, the kinds already logged, and when to try again.
    int failedSaves_ = 0;
    std::set<int> loggedFailures_;
    std::optional<double> retryAt_;
    // A Save() that failed or was held: the flush that retries it must be durable too.
    bool durablePending_ = false;
    std::optional<Sync> sync_;  // the connection's synchronous setting, once set
    bool retryOpen_ = false;    // read-only because the file was unavailable at start (busy, full, locked)
    int busyTimeoutMs_ = BusyTimeoutMs;
    CommitObserver commitObserver_;
};

}  // namespace quill::platform
