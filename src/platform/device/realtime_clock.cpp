// Steady-clock seconds since start-up.
#include "platform/device/realtime_clock.h"

#include <chrono>

namespace quill::platform {
namespace {

using Steady = std::chrono::steady_clock;

Steady::time_point StartPoint() {
    static const Steady::time_point start = Steady::now();
    return start;
}

// Taken while static objects are built, so "start-up" means the process start, not the first read-out.
[[maybe_unused]] const Steady::time_point g_startedAt = StartPoint();

}  // namespace

double RealtimeClock::SinceStartup() {
    return std::chrono::duration<double>(Steady::now() - StartPoint()).count();
}

}  // namespace quill::platform
