// TraceVfs: an SQLite file layer over the default one that records every write, truncation, sync and
// deletion, and rebuilds the files as a power cut after any of them would leave them.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace quill::testing {

class TraceVfs {
public:
    struct Op {
        enum class Kind { Write, Truncate, Sync, Delete } kind;
        std::string file;    // full path
        int64_t offset = 0;  // where a write lands; the new size of a truncation
        std::string data;
    };

    // What was recorded: each file's content when first opened, then the operations in order.
    struct Trace {
        std::map<std::string, std::string> initial;
        std::vector<Op> ops;

        size_t SyncCount() const;
        // Every traced file as it stands after the first `count` operations: what the disk had been told to
        // keep (each file as of its last sync), or with every later write too (a kill, not a power cut).
        // Files that do not exist then are left out. Keys are file names without their directory.
        std::map<std::string, std::string> ImageAt(size_t count, bool keepUnsynced) const;
    };

    // Becomes SQLite's default file layer until destroyed.
    TraceVfs();
    ~TraceVfs();
    TraceVfs(const TraceVfs&) = delete;
    TraceVfs& operator=(const TraceVfs&) = delete;

    size_t OpCount() const;
    Trace Recorded() const;
    // Writes such an image into `dir` (which must be empty).
    static void WriteImage(const std::map<std::string, std::string>& image, const std::filesystem::path& dir);

private:
    struct File;
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file*, int flags, int* outFlags);
    static int Delete(sqlite3_vfs*, const char* name, int syncDir);
    static int Access(sqlite3_vfs*, const char* name, int flags, int* out);
    static int FullPathname(sqlite3_vfs*, const char* name, int size, char* out);
    static void* DlOpen(sqlite3_vfs*, const char* name);
    static void DlError(sqlite3_vfs*, int size, char* out);
    static void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void);
    static void DlClose(sqlite3_vfs*, void* handle);
    static int Randomness(sqlite3_vfs*, int size, char* out);
    static int Sleep(sqlite3_vfs*, int micros);
    static int CurrentTime(sqlite3_vfs*, double* out);
    static int GetLastError(sqlite3_vfs*, int size, char* out);
    static int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out);

    void Record(Op op);
    static TraceVfs& Of(sqlite3_vfs* vfs) { return *static_cast<TraceVfs*>(vfs->pAppData); }

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    mutable std::mutex mutex_;
    Trace trace_;
};

}  // namespace quill::testing
