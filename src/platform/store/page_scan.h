// Reading table records straight off the pages of an SQLite file whose b-tree can no longer be walked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace quill::platform {

// One column of a record as the file format stores it.
struct SqlBlob {
    std::string bytes;
};
using SqlValue = std::variant<std::monostate, int64_t, double, std::string, SqlBlob>;

struct ScannedRecord {
    std::vector<SqlValue> columns;
    bool fromJournal = false;  // a page of the write-ahead journal, newer than the main file's
    uint32_t page = 0;         // the page number it was found on
};

// Every record of every table leaf page in `db` and, after them in journal order, in the committed frames
// of `db`-wal that belong to its current journal (a frame of an older journal, or after the last commit,
// is left out). Damaged pages and cells are skipped; nothing is trusted beyond the page it is read from,
// except overflow chains that stay inside the file. Never throws; an unreadable file gives nothing.
std::vector<ScannedRecord> ScanTableLeafRecords(const std::filesystem::path& db);
// The same over the two files' bytes (either may be empty).
std::vector<ScannedRecord> ScanTableLeafRecords(const std::string& file, const std::string& wal);

}  // namespace quill::platform
