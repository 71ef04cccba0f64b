// MemoryCounters: the process's allocated and reserved bytes, and their "allocated/reservedMB" text.
#pragma once

#include <cstdint>
#include <string>

namespace quill::platform {

struct MemoryUsage {
    uint64_t allocatedBytes = 0;  // handed out by malloc and not yet freed
    uint64_t reservedBytes = 0;   // held from the system: resident pages
};

class MemoryCounters {
public:
    // allocated: malloc's in-use bytes (mallinfo2 uordblks + hblkhd); reserved: the resident set from
    // /proc/self/statm, or malloc's arena + mmapped bytes where that file is missing. Zero where neither
    // source exists.
    static MemoryUsage Read();

    // Each value goes to megabytes as whole kilobytes (bytes >> 10) divided by 1024, shown with one
    // decimal, halves rounding up: "123.4/256.0MB".
    static std::string Format(uint64_t allocatedBytes, uint64_t reservedBytes);
    static std::string Format(const MemoryUsage& usage) {
        return Format(usage.allocatedBytes, usage.reservedBytes);
    }
};

}  // namespace quill::platform
