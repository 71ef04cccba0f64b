// Calendar arithmetic and the packed form of DateTime.
#include "platform/time/date_time.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/time/device_clock.h"

namespace quill::platform {
namespace {

// Converts between calendar fields, tick counts and a 64-bit packed value, and shifts times
// between UTC and local. Calendar work goes through day numbers counted from 1970-01-01: one
// helper builds them for FromYmdHms, its inverse splits them for ToString. Zone changes ask the
// DeviceClock for an offset at each call, so a packed local time follows the device's zone at the
// moment it is read. Additions, zone shifts and unpacking clamp ticks to 0..MaxTicks.
constexpr uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
constexpr uint64_t KindShift = 62;

// Days from 1970-01-01 to a civil date (proleptic Gregorian); H. Hinnant's algorithm.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so January and February belong to the year before and the leap
    // day comes last.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days before dividing; the last term keeps day 146096, the era's final leap
    // day, in year 399 instead of 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

int64_t ClampTicks(int64_t ticks) { return std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks); }

}  // namespace

DateTime DateTime::FromYmdHms(int year, int month, int day, int hour, int minute, int second,
                              DateTimeKind kind) {
    // Time fields are simply summed, so hour 24 gives midnight of the next day.
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    int64_t secs = days * 86'400 + hour * 3600 + minute * 60 + second;
    return DateTime(UnixEpochTicks + secs * TicksPerSecond, kind);
}

DateTime DateTime::UtcNow(const DeviceClock& clock) {
    return DateTime(UnixEpochTicks + clock.NowUnixNanos() / 100, DateTimeKind::Utc);
}

DateTime DateTime::Now(const DeviceClock& clock) { return UtcNow(clock).ToLocalTime(clock); }

DateTime DateTime::AddSeconds(double seconds) const {
    auto delta = static_cast<int64_t>(seconds * static_cast<double>(TicksPerSecond));
    return DateTime(ClampTicks(ticks_ + delta), kind_);
}

// The ticks are wall-clock time, so this needs UtcOffsetForLocal; at an offset of 7200 s, 14:00
// becomes 12:00.
DateTime DateTime::ToUniversalTime(const DeviceClock& clock) const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // Unspecified values are taken as local, as the platform's own conversion does.
    int64_t offset = clock.UtcOffsetForLocal(SecondsSinceUnixEpoch());
    return DateTime(ClampTicks(ticks_ - offset * TicksPerSecond), DateTimeKind::Utc);
}

// An Unspecified value is taken as UTC here, unlike in ToUniversalTime.
DateTime DateTime::ToLocalTime(const DeviceClock& clock) const {
    if (kind_ == DateTimeKind::Local) return *this;
    int64_t offset = clock.UtcOffsetAt(SecondsSinceUnixEpoch());
    return DateTime(ClampTicks(ticks_ + offset * TicksPerSecond), DateTimeKind::Local);
}

int64_t DateTime::ToBinary(const DeviceClock& clock) const {
    uint64_t ticks = static_cast<uint64_t>(ticks_);
    if (kind_ == DateTimeKind::Local) ticks = static_cast<uint64_t>(ToUniversalTime(clock).ticks_);
    // Kind 2 sets the top bit, so a packed local time is a negative number.
    uint64_t packed = (ticks & TicksMask) | (static_cast<uint64_t>(kind_) << KindShift);
    return static_cast<int64_t>(packed);
}

DateTime DateTime::FromBinary(int64_t packed, const DeviceClock& clock) {
    auto bits = static_cast<uint64_t>(packed);
    auto ticks = ClampTicks(static_cast<int64_t>(bits & TicksMask));
    auto kindBits = static_cast<unsigned>(bits >> KindShift);
    // Kind bits 2 and 3 both read as local.
    if (kindBits >= 2) return DateTime(ticks, DateTimeKind::Utc).ToLocalTime(clock);
    return DateTime(ticks, kindBits == 1 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

std::string DateTime::ToString() const {
    int64_t secs = ticks_ / TicksPerSecond;
    // The epoch is day 719162, so tick 0 becomes day -719162, which is 0001-01-01.
    int64_t days = secs / 86'400 - UnixEpochTicks / TicksPerDay;
    int64_t rem = secs % 86'400;
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", y, m, d, rem / 3600, rem % 3600 / 60, rem % 60);
}

}  // namespace quill::platform
