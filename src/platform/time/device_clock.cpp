// System and fake device clocks.
#include "platform/time/device_clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace quill::platform {

int64_t DeviceClock::NowUnixSeconds() const { return NowUnixNanos() / 1'000'000'000; }

int64_t SystemClock::NowUnixNanos() const {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::UtcOffsetAt(int64_t unixSeconds) const {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

int64_t SystemClock::UtcOffsetForLocal(int64_t localSeconds) const {
    std::time_t asUtc = static_cast<std::time_t>(localSeconds);
    std::tm fields{};
    if (gmtime_r(&asUtc, &fields) == nullptr) return 0;
    fields.tm_isdst = -1;
    std::time_t instant = mktime(&fields);
    if (instant == static_cast<std::time_t>(-1)) return UtcOffsetAt(localSeconds);
    return localSeconds - static_cast<int64_t>(instant);
}

FakeClock::FakeClock(int64_t startUnixSeconds, int64_t utcOffsetSeconds)
    : nanos_(startUnixSeconds * 1'000'000'000), offset_(utcOffsetSeconds) {}

void FakeClock::SetUnixSeconds(int64_t unixSeconds) {
    nanos_ = unixSeconds * 1'000'000'000;
    carryNanos_ = 0.0;
}

void FakeClock::Advance(double seconds) {
    double total = seconds * 1e9 + carryNanos_;
    // A small bias keeps sums such as 3 x (1/30 s) from landing one nanosecond short.
    double whole = std::floor(total + 1e-3);
    carryNanos_ = total - whole;
    nanos_ += static_cast<int64_t>(whole);
}

}  // namespace quill::platform
