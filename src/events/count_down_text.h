// The "mm:ss" read-out of the events' waiting count-downs.
#pragma once

#include <string>

namespace quill {

// The whole seconds of `seconds` (truncated towards zero) as minutes and seconds of the span, two digits
// each: hours are dropped, as the "mm\:ss" time-span pattern drops them, and so is the sign.
std::string FormatCountDown(double seconds);

}  // namespace quill
