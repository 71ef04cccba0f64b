// System and fake device clocks.
#include "platform/time/device_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace quill::platform {

// Supplies wall time and zone offsets from the operating system, or from a count that moves only
// on request. The system clock keeps no state of its own, while the fake one keeps nanoseconds, a
// carried fraction and a fixed offset, and holds its time within its limits.
int64_t DeviceClock::NowUnixSeconds() const {
    return NowUnixNanos() / 1'000'000'000;
}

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
    // Splits the local seconds into fields without a zone shift, so mktime can read them as local
    // time.
    if (gmtime_r(&asUtc, &fields) == nullptr) return 0;
    // Lets mktime decide on daylight saving; the 0 left by gmtime_r would declare standard time.
    fields.tm_isdst = -1;
    std::time_t instant = mktime(&fields);
    // -1 is also the valid instant one second before the epoch; both cases use the offset at
    // localSeconds read as UTC.
    if (instant == static_cast<std::time_t>(-1)) return UtcOffsetAt(localSeconds);
    return localSeconds - static_cast<int64_t>(instant);
}

namespace {
constexpr int64_t NanosPerSecond = 1'000'000'000;
constexpr int64_t MaxNanos = FakeClock::MaxUnixSeconds * NanosPerSecond;

int64_t ToNanos(int64_t unixSeconds) {
    // Clamping comes before the multiplication, which could otherwise overflow.
    return std::clamp(unixSeconds, -FakeClock::MaxUnixSeconds, FakeClock::MaxUnixSeconds) * NanosPerSecond;
}
}  // namespace

FakeClock::FakeClock(int64_t startUnixSeconds, int64_t utcOffsetSeconds)
    : nanos_(ToNanos(startUnixSeconds)), offset_(utcOffsetSeconds) {}

void FakeClock::SetUnixSeconds(int64_t unixSeconds) {
    nanos_ = ToNanos(unixSeconds);
    carryNanos_ = 0.0;
}

void FakeClock::Advance(double seconds) {
    // A NaN would stay in the carry and spoil later steps.
    if (std::isnan(seconds)) return;
    double total = seconds * 1e9 + carryNanos_;
    // A small bias keeps sums such as 3 x (1/30 s) from landing one nanosecond short.
    double whole = std::floor(total + 1e-3);
    // Going back half a nanosecond gives whole -1 and carry 0.5.
    carryNanos_ = total - whole;
    // Past the limit the clock stays at it (and the fraction carried is dropped).
    int64_t sum = 0;
    // The size test must come first: converting a double beyond the int64_t range is undefined.
    if (std::fabs(whole) > static_cast<double>(MaxNanos) ||
        __builtin_add_overflow(nanos_, static_cast<int64_t>(whole), &sum) || sum > MaxNanos ||
        sum < -MaxNanos) {
        nanos_ = whole > 0 ? MaxNanos : -MaxNanos;
        carryNanos_ = 0.0;
        return;
    }
    nanos_ = sum;
}

}  // namespace quill::platform
