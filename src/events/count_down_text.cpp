// Formatting the waiting count-downs.
#include "events/count_down_text.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace quill {

// Cuts off the fraction and the whole hours: 3725.9 becomes 3725 seconds and reads "02:05".
std::string FormatCountDown(double seconds) {
    const int64_t whole = static_cast<int64_t>(std::abs(std::trunc(seconds)));
    return fmt::format("{:02}:{:02}", whole / 60 % 60, whole % 60);
}

}  // namespace quill
