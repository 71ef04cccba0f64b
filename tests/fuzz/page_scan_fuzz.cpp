// Reading records off the pages of a damaged store: any bytes, as the main file or as its journal, give
// records or nothing, and never read outside what they were given.
#include <string>

#include "fuzz_target.h"
#include "platform/store/page_scan.h"

QUILL_FUZZ_TARGET(page_scan) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The first byte picks how the rest is read: the main file, its journal, or both halves.
    const int mode = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 3;
    const std::string rest = bytes.empty() ? std::string() : bytes.substr(1);
    if (mode == 0) quill::platform::ScanTableLeafRecords(rest, std::string());
    if (mode == 1) quill::platform::ScanTableLeafRecords(std::string(), rest);
    if (mode == 2)
        quill::platform::ScanTableLeafRecords(rest.substr(0, rest.size() / 2), rest.substr(rest.size() / 2));
    return 0;
}
