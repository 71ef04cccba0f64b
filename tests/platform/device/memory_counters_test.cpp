// Memory read-out: the megabyte text and the counters it shows.
#include "platform/device/memory_counters.h"

#include <gtest/gtest.h>

namespace quill::platform {
namespace {

constexpr uint64_t KB = 1024, MB = 1024 * 1024;

TEST(MemoryCounters, FormatShowsWholeKilobytesAsMegabytesWithOneDecimal) {
    struct Case {
        uint64_t allocated, reserved;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "0.0/0.0MB"},
        {126362 * KB, 256 * MB, "123.4/256.0MB"},
        {1023, 1023, "0.0/0.0MB"},  // less than a kilobyte is dropped
        // 51 KB + 1023 bytes is 0.0508 MB, but only the 51 whole kilobytes count: 0.0498
        {51 * KB + 1023, 51 * KB, "0.0/0.0MB"},
        // 972 KB + 1023 bytes is 0.9502 MB; 972 KB is 0.9492
        {972 * KB + 1023, 973 * KB, "0.9/1.0MB"},
        {256 * KB, 768 * KB, "0.3/0.8MB"},  // exact halves round up
        {MB - 1, MB, "1.0/1.0MB"},
        {1536 * MB, 4096 * MB + 1023, "1536.0/4096.0MB"},
        {uint64_t{20} << 40, uint64_t{20} << 40, "20971520.0/20971520.0MB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MemoryCounters::Format(c.allocated, c.reserved), c.text)
            << c.allocated << " / " << c.reserved;
    }
}

TEST(MemoryCounters, ReadSeesTheProcessResidentSet) {
    MemoryUsage usage = MemoryCounters::Read();
    EXPECT_GT(usage.reservedBytes, 1 * MB);  // a running test binary holds more than a megabyte
    EXPECT_EQ(MemoryCounters::Format(usage),
              MemoryCounters::Format(usage.allocatedBytes, usage.reservedBytes));
}

}  // namespace
}  // namespace quill::platform
