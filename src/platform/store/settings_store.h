// The key-value settings store: an in-memory map backed by SQLite (<data-dir>/settings.db).
#pragma once

#include <cstdint>
#include <filesystem>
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
// Save() writes every dirty key (and deletions) in one transaction. The owner also calls
// FlushIfDue() every frame so an unsaved write becomes durable within AutoFlushSeconds.
// A database that cannot be opened or read is moved aside as settings.db.corrupt-<unix time>, logged,
// and replaced by a fresh one: the game never stops over its store.
class SettingsStore {
  public:
    using Value = std::variant<int64_t, float, std::string>;
    static constexpr double AutoFlushSeconds = 2.0;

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

    // Makes every pending write durable in one transaction. Returns false (and logs) when the disk
    // refused it; the writes stay pending and are retried by the next Save or flush.
    bool Save();
    bool HasPendingWrites() const { return allDeleted_ || !dirty_.empty(); }
    // Saves when a write has waited AutoFlushSeconds of real time (`realSeconds` is the app's clock).
    void FlushIfDue(double realSeconds);

    const std::filesystem::path& Path() const { return path_; }
    // The file a damaged database was moved to at open, if that happened.
    const std::optional<std::filesystem::path>& MovedAsideTo() const { return movedAside_; }

  private:
    // Damaged files are moved aside; an unavailable one (locked, unreadable dir) is left alone.
    enum class OpenResult { Ok, Damaged, Unavailable };

    OpenResult OpenDatabase();
    OpenResult LoadAll();
    OpenResult CheckSchema(bool& needsTable);
    void CloseDatabase();
    void MoveAsideAndRecreate(int64_t nowUnix);
    void MarkDirty(const std::string& key);
    bool WritePending();
    void ClearPending();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;  // keys written or deleted since the last successful save
    bool allDeleted_ = false;      // DeleteAll since the last successful save
    std::optional<double> firstUnsavedAt_;
    std::optional<double> lastFlushCheck_;  // the app clock at the last FlushIfDue, once known
    std::optional<std::filesystem::path> movedAside_;
};

}  // namespace quill::platform
