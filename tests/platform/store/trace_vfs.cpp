// The recording file layer: each traced file wraps the default layer's file, which sits right after it.
#include "platform/store/trace_vfs.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace quill::testing {

// Passes SQLite's file calls on to the default layer and logs the changes that succeed, so that a
// test can rebuild the files as they stood at a chosen point. Open sets up a File in memory that
// SQLite provides and opens the default layer's file behind it. From then on a write, truncation
// or sync on a traced file is forwarded and also goes through Record into trace_, which mutex_
// guards. Recorded hands out a copy, ImageAt replays it in memory, and WriteImage puts the result
// on disk.
struct TraceVfs::File {
    sqlite3_file base;
    TraceVfs* owner;
    // A raw pointer because no constructor or destructor runs on this memory: Open allocates the
    // string and Close deletes it.
    std::string* path;  // null for files that are not traced (temporary files)

    // One methods pointer plus the two fields above, rounded up to a multiple of 16 so that the
    // inner file starts aligned. With 8-byte pointers that is 8 + 16 = 24, and (24 + 15) & ~15
    // gives 32.
    static constexpr size_t RealOffset = (sizeof(sqlite3_file) + 2 * sizeof(void*) + 15) & ~size_t{15};
    sqlite3_file* Real() {
        return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(this) + RealOffset);
    }
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* R(sqlite3_file* f) { return Of(f)->Real(); }

    static int Close(sqlite3_file* f) {
        const int rc = R(f)->pMethods ? R(f)->pMethods->xClose(R(f)) : SQLITE_OK;
        delete Of(f)->path;
        Of(f)->path = nullptr;
        return rc;
    }
    static int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
        return R(f)->pMethods->xRead(R(f), out, amount, offset);
    }
    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        // The real write goes first, and only a success is logged. The bytes are copied because
        // the buffer belongs to the caller.
        const int rc = R(f)->pMethods->xWrite(R(f), data, amount, offset);
        if (rc == SQLITE_OK && Of(f)->path)
            Of(f)->owner->Record({Op::Kind::Write, *Of(f)->path, offset,
                                  std::string(static_cast<const char*>(data), static_cast<size_t>(amount))});
        return rc;
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        const int rc = R(f)->pMethods->xTruncate(R(f), size);
        if (rc == SQLITE_OK && Of(f)->path)
            Of(f)->owner->Record({Op::Kind::Truncate, *Of(f)->path, size, {}});
        return rc;
    }
    static int Sync(sqlite3_file* f, int flags) {
        const int rc = R(f)->pMethods->xSync(R(f), flags);
        if (rc == SQLITE_OK && Of(f)->path) Of(f)->owner->Record({Op::Kind::Sync, *Of(f)->path, 0, {}});
        return rc;
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return R(f)->pMethods->xFileSize(R(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return R(f)->pMethods->xLock(R(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return R(f)->pMethods->xUnlock(R(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return R(f)->pMethods->xCheckReservedLock(R(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return R(f)->pMethods->xFileControl(R(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return R(f)->pMethods->xShmMap(R(f), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return R(f)->pMethods->xShmUnmap(R(f), deleteFlag);
    }
    static int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return R(f)->pMethods->xFetch(R(f), offset, amount, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
        return R(f)->pMethods->xUnfetch(R(f), offset, p);
    }

    static const sqlite3_io_methods Methods;
};

// The order follows sqlite3_io_methods. Version 3 tells SQLite that the shared memory calls and
// Fetch and Unfetch are present.
const sqlite3_io_methods TraceVfs::File::Methods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

// The default layer is looked up before this one registers as the default; the other way round,
// real_ would point at vfs_ itself.
TraceVfs::TraceVfs() : real_(sqlite3_vfs_find(nullptr)) {
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes for each file, so it must cover the File header and the
    // default layer's own file after it.
    vfs_.szOsFile = static_cast<int>(File::RealOffset) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "quill-trace";
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xDlOpen = DlOpen;
    vfs_.xDlError = DlError;
    vfs_.xDlSym = DlSym;
    vfs_.xDlClose = DlClose;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = GetLastError;
    vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&vfs_, 1);
}

// Open files point to this object and SQLite points to vfs_, so connections using it must be
// closed first. Registering real_ again makes it the default.
TraceVfs::~TraceVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
}

size_t TraceVfs::OpCount() const {
    std::lock_guard lock(mutex_);
    return trace_.ops.size();
}

TraceVfs::Trace TraceVfs::Recorded() const {
    std::lock_guard lock(mutex_);
    return trace_;
}

void TraceVfs::Record(Op op) {
    std::lock_guard lock(mutex_);
    trace_.ops.push_back(std::move(op));
}

int TraceVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    TraceVfs& self = Of(vfs);
    File* f = File::Of(file);
    // Stays null until the open has succeeded. SQLite calls xClose even after a failed open if
    // this is set, so null keeps Close away from a half-built File.
    f->base.pMethods = nullptr;
    f->owner = &self;
    f->path = nullptr;
    const bool traced =
        name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    if (traced) {
        // The snapshot is taken before the real open, which may create the file. Only the first
        // open of a path counts, since a later one would mix logged writes into the starting
        // content. A missing file is stored as an empty string.
        std::lock_guard lock(self.mutex_);
        if (!self.trace_.initial.contains(name)) {
            std::ifstream in(name, std::ios::binary);
            std::ostringstream content;
            if (in) content << in.rdbuf();
            self.trace_.initial[name] = content.str();
        }
    }
    const int rc = self.real_->xOpen(self.real_, name, f->Real(), flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite will not call Close in this case, so an inner file that set its methods despite
        // the error has to be closed here.
        if (f->Real()->pMethods) f->Real()->pMethods->xClose(f->Real());
        return rc;
    }
    if (traced) f->path = new std::string(name);
    f->base.pMethods = &File::Methods;
    return SQLITE_OK;
}

int TraceVfs::Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    TraceVfs& self = Of(vfs);
    const int rc = self.real_->xDelete(self.real_, name, syncDir);
    // Successful deletions are logged whether or not the file was traced; replaying one for an
    // unknown file adds nothing to the image.
    if (rc == SQLITE_OK) self.Record({Op::Kind::Delete, name, 0, {}});
    return rc;
}

int TraceVfs::Access(sqlite3_vfs* v, const char* n, int flags, int* out) {
    // As in the other forwarders, real_ is passed instead of v, because the default layer's
    // functions expect their own sqlite3_vfs.
    return Of(v).real_->xAccess(Of(v).real_, n, flags, out);
}
int TraceVfs::FullPathname(sqlite3_vfs* v, const char* n, int size, char* out) {
    return Of(v).real_->xFullPathname(Of(v).real_, n, size, out);
}
void* TraceVfs::DlOpen(sqlite3_vfs* v, const char* n) {
    return Of(v).real_->xDlOpen(Of(v).real_, n);
}
void TraceVfs::DlError(sqlite3_vfs* v, int size, char* out) {
    Of(v).real_->xDlError(Of(v).real_, size, out);
}
void (*TraceVfs::DlSym(sqlite3_vfs* v, void* handle, const char* symbol))(void) {
    return Of(v).real_->xDlSym(Of(v).real_, handle, symbol);
}
void TraceVfs::DlClose(sqlite3_vfs* v, void* handle) {
    Of(v).real_->xDlClose(Of(v).real_, handle);
}
int TraceVfs::Randomness(sqlite3_vfs* v, int size, char* out) {
    return Of(v).real_->xRandomness(Of(v).real_, size, out);
}
int TraceVfs::Sleep(sqlite3_vfs* v, int micros) {
    return Of(v).real_->xSleep(Of(v).real_, micros);
}
int TraceVfs::CurrentTime(sqlite3_vfs* v, double* out) {
    return Of(v).real_->xCurrentTime(Of(v).real_, out);
}
int TraceVfs::GetLastError(sqlite3_vfs* v, int size, char* out) {
    return Of(v).real_->xGetLastError(Of(v).real_, size, out);
}
int TraceVfs::CurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) {
    return Of(v).real_->xCurrentTimeInt64(Of(v).real_, out);
}

size_t TraceVfs::Trace::SyncCount() const {
    size_t n = 0;
    for (const Op& op : ops) n += op.kind == Op::Kind::Sync;
    return n;
}

std::map<std::string, std::string> TraceVfs::Trace::ImageAt(size_t count, bool keepUnsynced) const {
    using Files = std::map<std::string, std::optional<std::string>>;
    // current follows each operation, while synced changes only on a sync or a deletion. Say a new
    // file gets "ab" at 0, a sync, then "c" at 2: after three operations current holds "abc" and
    // synced "ab"; after one, synced has no file.
    Files current, synced;
    for (const auto& [path, content] : initial) {
        // A file that was not there when first opened starts absent; one that was there is on the disk.
        current[path] = synced[path] = content.empty() ? std::nullopt : std::optional(content);
    }
    for (size_t i = 0; i < count && i < ops.size(); ++i) {
        const Op& op = ops[i];
        std::optional<std::string>& file = current[op.file];
        switch (op.kind) {
            case Op::Kind::Write: {
                if (!file) file.emplace();
                const size_t end = static_cast<size_t>(op.offset) + op.data.size();
                // A write past the end fills the gap with zeros: 3 bytes at offset 4 of a 2-byte
                // file give 7 bytes, with bytes 2 and 3 zero.
                if (file->size() < end) file->resize(end, '\0');
                std::memcpy(file->data() + op.offset, op.data.data(), op.data.size());
                break;
            }
            case Op::Kind::Truncate:
                if (!file) file.emplace();
                file->resize(static_cast<size_t>(op.offset), '\0');
                break;
            case Op::Kind::Sync:
                synced[op.file] = file;
                break;
            case Op::Kind::Delete:
                file.reset();
                // A deletion counts as durable at once, without a sync, so the file is gone from
                // both views.
                synced[op.file].reset();
                break;
        }
    }
    std::map<std::string, std::string> image;
    for (const auto& [path, content] : keepUnsynced ? current : synced) {
        if (content) image[std::filesystem::path(path).filename().string()] = *content;
    }
    return image;
}

void TraceVfs::WriteImage(const std::map<std::string, std::string>& image, const std::filesystem::path& dir) {
    for (const auto& [name, content] : image) {
        // Only files named in the image are written; others already in dir would stay and mix with
        // it.
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
}

}  // namespace quill::testing
