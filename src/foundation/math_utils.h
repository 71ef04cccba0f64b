// Small numeric helpers with the rounding the game's rules use.
#pragma once

#include <cmath>

namespace quill {

// To the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline double RoundHalfEven(double x) {
    const double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
    return r;
}

}  // namespace quill
