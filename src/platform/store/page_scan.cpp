// The SQLite file format, as far as table leaf pages and records go (sqlite.org/fileformat2.html).
#include "platform/store/page_scan.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace quill::platform {
namespace {

using Bytes = std::string;

std::optional<Bytes> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint8_t U8(const Bytes& b, size_t at) {
    return static_cast<uint8_t>(b[at]);
}
uint32_t BigEndian(const Bytes& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | U8(b, at + static_cast<size_t>(i));
    return v;
}

// A varint at `at` within [0, end): its value and length, or nothing when it runs past the end.
bool Varint(const Bytes& b, size_t at, size_t end, uint64_t& value, size_t& length) {
    value = 0;
    for (size_t i = 0; i < 9; ++i) {
        if (at + i >= end) return false;
        const uint8_t byte = U8(b, at + i);
        if (i == 8) {
            value = (value << 8) | byte;
            length = 9;
            return true;
        }
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) {
            length = i + 1;
            return true;
        }
    }
    return false;
}

// One record's columns, or nothing when its header or body does not hold together.
std::optional<std::vector<SqlValue>> ParseRecord(const Bytes& payload) {
    uint64_t headerSize = 0;
    size_t n = 0;
    if (!Varint(payload, 0, payload.size(), headerSize, n) || headerSize > payload.size() || headerSize < n)
        return std::nullopt;
    std::vector<uint64_t> types;
    for (size_t at = n; at < headerSize;) {
        uint64_t type = 0;
        if (!Varint(payload, at, headerSize, type, n)) return std::nullopt;
        if (type == 10 || type == 11) return std::nullopt;  // reserved
        types.push_back(type);
        at += n;
    }
    std::vector<SqlValue> columns;
    size_t at = headerSize;
    for (const uint64_t type : types) {
        static constexpr int IntSizes[] = {0, 1, 2, 3, 4, 6, 8};
        if (type == 0) {
            columns.emplace_back(std::monostate{});
        } else if (type <= 6) {
            const size_t size = static_cast<size_t>(IntSizes[type]);
            if (at + size > payload.size()) return std::nullopt;
            uint64_t v = 0;
            for (size_t i = 0; i < size; ++i) v = (v << 8) | U8(payload, at + i);
            if (size < 8 && (v >> (size * 8 - 1)) & 1) v |= ~uint64_t{0} << (size * 8);  // sign
            columns.emplace_back(static_cast<int64_t>(v));
            at += size;
        } else if (type == 7) {
            if (at + 8 > payload.size()) return std::nullopt;
            uint64_t v = 0;
            for (size_t i = 0; i < 8; ++i) v = (v << 8) | U8(payload, at + i);
            columns.emplace_back(std::bit_cast<double>(v));
            at += 8;
        } else if (type == 8 || type == 9) {
            columns.emplace_back(static_cast<int64_t>(type - 8));
        } else {
            const size_t size = static_cast<size_t>((type - 12) / 2);
            if (at + size > payload.size()) return std::nullopt;
            Bytes bytes = payload.substr(at, size);
            if (type % 2) {
                columns.emplace_back(std::move(bytes));
            } else {
                columns.emplace_back(SqlBlob{std::move(bytes)});
            }
            at += size;
        }
    }
    if (at != payload.size()) return std::nullopt;
    return columns;
}

struct FileLayout {
    uint32_t pageSize = 4096;
    uint32_t usable = 4096;
};

// The records of one page image (`page` is the whole page), which is page number `number` of a file
// whose pages are in `file` (for overflow chains), if it is a table leaf.
void ScanPage(const Bytes& page, uint32_t number, const FileLayout& layout, const Bytes& file,
              bool fromJournal, std::vector<ScannedRecord>& out) {
    const size_t header = number == 1 ? 100 : 0;
    if (page.size() < header + 8 || U8(page, header) != 0x0d) return;
    const uint32_t cells = BigEndian(page, header + 3, 2);
    const size_t usable = layout.usable;
    for (uint32_t c = 0; c < cells; ++c) {
        const size_t pointerAt = header + 8 + 2 * c;
        if (pointerAt + 2 > usable) break;
        size_t at = BigEndian(page, pointerAt, 2);
        if (at < header + 8 || at >= usable) continue;
        uint64_t payloadSize = 0, rowid = 0;
        size_t n = 0;
        if (!Varint(page, at, usable, payloadSize, n)) continue;
        at += n;
        if (!Varint(page, at, usable, rowid, n)) continue;
        at += n;
        // How much of the payload sits on the page; the rest is on a chain of overflow pages.
        const uint64_t maxLocal = usable - 35;
        uint64_t local = payloadSize;
        if (payloadSize > maxLocal) {
            const uint64_t minLocal = (usable - 12) * 32 / 255 - 23;
            const uint64_t k = minLocal + (payloadSize - minLocal) % (usable - 4);
            local = k <= maxLocal ? k : minLocal;
        }
        if (at + local > usable) continue;
        Bytes payload = page.substr(at, local);
        if (local < payloadSize) {
            if (at + local + 4 > usable) continue;
            uint32_t next = BigEndian(page, at + local, 4);
            for (int hops = 0; next != 0 && payload.size() < payloadSize && hops < 100000; ++hops) {
                const size_t start = static_cast<size_t>(next - 1) * layout.pageSize;
                if (next == 0 || start + usable > file.size()) break;
                next = BigEndian(file, start, 4);
                payload +=
                    file.substr(start + 4, std::min<uint64_t>(usable - 4, payloadSize - payload.size()));
            }
            if (payload.size() != payloadSize) continue;
        }
        if (auto columns = ParseRecord(payload)) out.push_back({std::move(*columns), fromJournal, number});
    }
}

bool PageSizeIsValid(uint32_t size) {
    return size >= 512 && size <= 65536 && std::has_single_bit(size);
}

}  // namespace

std::vector<ScannedRecord> ScanTableLeafRecords(const std::filesystem::path& db) {
    std::filesystem::path walPath = db;
    walPath += "-wal";
    return ScanTableLeafRecords(ReadWhole(db).value_or(Bytes()), ReadWhole(walPath).value_or(Bytes()));
}

std::vector<ScannedRecord> ScanTableLeafRecords(const std::string& mainFile, const std::string& walFile) {
    std::vector<ScannedRecord> out;
    const std::optional<Bytes> file = mainFile.empty() ? std::nullopt : std::optional(mainFile);
    const std::optional<Bytes> wal = walFile.empty() ? std::nullopt : std::optional(walFile);

    // The page size from the main file's header, else the journal's, else SQLite's default.
    FileLayout layout;
    if (file && file->size() >= 100 && file->compare(0, 16, Bytes("SQLite format 3\0", 16)) == 0) {
        uint32_t size = BigEndian(*file, 16, 2);
        if (size == 1) size = 65536;
        if (PageSizeIsValid(size)) {
            layout.pageSize = size;
            layout.usable = size - U8(*file, 20);
        }
    } else if (wal && wal->size() >= 32 && PageSizeIsValid(BigEndian(*wal, 8, 4))) {
        layout.pageSize = layout.usable = BigEndian(*wal, 8, 4);
    }
    if (layout.usable < 480) return out;

    if (file) {
        for (size_t start = 0; start + layout.pageSize <= file->size(); start += layout.pageSize) {
            const auto number = static_cast<uint32_t>(start / layout.pageSize + 1);
            ScanPage(file->substr(start, layout.pageSize), number, layout, *file, false, out);
        }
    }

    // Journal frames: a 32-byte header, then each frame's 24-byte header and page. Only frames with the
    // header's salts belong to the current journal, and only those up to the last commit frame count.
    if (wal && wal->size() >= 32 && (BigEndian(*wal, 0, 4) & 0xfffffffe) == 0x377f0682 &&
        BigEndian(*wal, 8, 4) == layout.pageSize) {
        const uint32_t salt1 = BigEndian(*wal, 16, 4), salt2 = BigEndian(*wal, 20, 4);
        const size_t frameSize = 24 + layout.pageSize;
        std::vector<ScannedRecord> pending;
        for (size_t at = 32; at + frameSize <= wal->size(); at += frameSize) {
            if (BigEndian(*wal, at + 8, 4) != salt1 || BigEndian(*wal, at + 12, 4) != salt2) break;
            const uint32_t number = BigEndian(*wal, at, 4);
            ScanPage(wal->substr(at + 24, layout.pageSize), number, layout, file ? *file : Bytes(), true,
                     pending);
            if (BigEndian(*wal, at + 4, 4) != 0) {  // a commit: what came before it is in the store
                out.insert(out.end(), std::make_move_iterator(pending.begin()),
                           std::make_move_iterator(pending.end()));
                pending.clear();
            }
        }
    }
    return out;
}

}  // namespace quill::platform
