// The per-directory instance lock (flock on POSIX systems, Android included).
#include "platform/store/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace quill::platform {

// Takes the lock without waiting and records the outcome. The descriptor stays open only while the
// lock is held, because closing it is what releases the lock.
DataDirLock::DataDirLock(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const auto path = dataDir / "settings.lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        result_ = Result::Held;
        return;
    }
    // EWOULDBLOCK means the lock is held elsewhere; errno is read before close, which may change
    // it.
    result_ = errno == EWOULDBLOCK ? Result::HeldByOther : Result::NotPossible;
    error_ = std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace quill::platform
