// Memory counters from malloc statistics and /proc, and their read-out text.
#include "platform/device/memory_counters.h"

#include <unistd.h>

#include <fstream>
#include <optional>

#include <fmt/format.h>

#if defined(__GLIBC__)
#include <malloc.h>
#if __GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33)
// glibc 2.33 introduced mallinfo2, whose size_t fields do not wrap on large heaps as the int
// fields of mallinfo do.
#define QUILL_HAS_MALLINFO2 1
#endif
#endif

namespace quill::platform {
namespace {

// Samples the process's memory from two sources and formats byte counts with integer arithmetic
// alone. Read starts from malloc's figures, then lets the resident set replace the reserved one
// when it can be read.
std::optional<uint64_t> ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t sizePages = 0, residentPages = 0;
    if (!(statm >> sizePages >> residentPages)) return std::nullopt;
    long page = sysconf(_SC_PAGESIZE);
    return residentPages * static_cast<uint64_t>(page > 0 ? page : 4096);
}

// Megabytes in tenths, exactly: kilobytes * 10 / 1024, rounded half up.
uint64_t Tenths(uint64_t bytes) {
    const uint64_t kilobytes = bytes >> 10;
    // Adding 512, half the divisor, rounds the half up: 1280 KB gives (12800 + 512) / 1024 = 13,
    // shown as 1.3.
    return (kilobytes * 10 + 512) / 1024;
}

std::string OneDecimal(uint64_t bytes) {
    const uint64_t tenths = Tenths(bytes);
    return fmt::format("{}.{}", tenths / 10, tenths % 10);
}

}  // namespace

MemoryUsage MemoryCounters::Read() {
    MemoryUsage usage;
#ifdef QUILL_HAS_MALLINFO2
    const struct mallinfo2 info = mallinfo2();
    // Blocks malloc maps directly are counted in hblkhd and not in uordblks or arena, so both sums
    // add it.
    usage.allocatedBytes = info.uordblks + info.hblkhd;
    usage.reservedBytes = info.arena + info.hblkhd;
#endif
    if (auto resident = ResidentBytes()) usage.reservedBytes = *resident;
    return usage;
}

std::string MemoryCounters::Format(uint64_t allocatedBytes, uint64_t reservedBytes) {
    return OneDecimal(allocatedBytes) + "/" + OneDecimal(reservedBytes) + "MB";
}

}  // namespace quill::platform
