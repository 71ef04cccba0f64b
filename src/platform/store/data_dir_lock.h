// DataDirLock: one running game per data directory, held through an advisory lock on <dir>/settings.lock.
#pragma once

#include <filesystem>
#include <string>

namespace quill::platform {

// Two games writing one store would each flush over the other's rabbit. The lock lives as long as the
// object (and ends with the process, however it ends), so a crash never leaves a stale lock behind.
class DataDirLock {
public:
    enum class Result {
        Held,         // this process is the only game on the directory
        HeldByOther,  // another process holds it
        NotPossible,  // the lock file cannot be made (e.g. a read-only directory): nothing can be written
                      // there either, so the store's own read-only mode covers it
    };

    explicit DataDirLock(const std::filesystem::path& dataDir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    Result GetResult() const { return result_; }
    const std::string& Error() const { return error_; }

private:
    int fd_ = -1;
    Result result_ = Result::NotPossible;
    std::string error_;
};

}  // namespace quill::platform
