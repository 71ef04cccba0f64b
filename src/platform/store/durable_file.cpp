// Whole-file writes through a renamed temporary, appended lines, and damaged files moved aside.
#include "platform/store/durable_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace quill::platform {
namespace {

// Writes, appends, reads and sets aside small files using POSIX calls, so that a crash part way
// does not cost the data already there. The writers share one path: open, write every byte, sync,
// close, and report failure through Fail with the file's name and the system's reason. Replacing
// or moving a file also syncs its folder, since the rename itself lives there.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A signal arrived before any byte was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take only part: if 4 of 10 bytes went out, the next round starts at the
        // fifth.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Best effort: the rename has already happened, so a failure here is not reported. A bare file
// name has no parent path and means the current folder.
void SyncFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    std::filesystem::path temporary = path;
    // Sitting beside the target keeps both names in one folder, as rename cannot cross file
    // systems.
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, fmt::format("{}: {}", temporary.string(), std::strerror(errno)));
    // The sync must come before the rename, or a power cut could leave the new name on incomplete
    // data.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once because close and unlink may overwrite errno.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        return Fail(error, fmt::format("{}: {}", temporary.string(), std::strerror(savedErrno)));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temporary.c_str());
        return Fail(error, fmt::format("{}: {}", path.string(), why));
    }
    SyncFolder(path);
    return true;
}

bool AppendLine(const std::filesystem::path& path, std::string_view line, bool sync, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, fmt::format("{}: {}", path.string(), std::strerror(errno)));
    // Joined first so that text and newline go to the file in one write call rather than two.
    std::string whole(line);
    whole += '\n';
    bool ok = WriteAll(fd, whole);
    if (ok && sync) ok = ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!ok) return Fail(error, fmt::format("{}: {}", path.string(), std::strerror(savedErrno)));
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file sets a fail flag on `bytes`, not on `in`, so it still returns an empty string
    // rather than nullopt.
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, int64_t nowUnix) {
    for (int n = 0; n < 100; ++n) {
        std::filesystem::path target = path;
        target += n == 0 ? fmt::format(".corrupt-{}", nowUnix) : fmt::format(".corrupt-{}-{}", nowUnix, n);
        std::error_code ec;
        // rename would replace an existing file, so taken names are skipped: for time 50,
        // ".corrupt-50", then ".corrupt-50-1", up to "-99".
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(path, target, ec);
        if (ec) return std::nullopt;
        SyncFolder(path);
        return target;
    }
    return std::nullopt;
}

}  // namespace quill::platform
