// RateUtils: percentage chances.
#pragma once

namespace quill {

struct RateUtils {
    // A uniform integer in [0, 100) below `rate`: 0 or less never, 100 or more always.
    static bool ReturnTrueWithSpecifiedRate(int rate);
};

}  // namespace quill
