// TimeUtil: the current Unix time of the device clock.
#pragma once

#include <cstdint>

namespace quill {

struct TimeUtil {
    // Whole seconds since 1970-01-01 00:00:00 UTC, truncated.
    static int64_t GetTodaysUnixTime();
};

}  // namespace quill
