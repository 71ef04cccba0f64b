// A calendar date-time counted in 100 ns ticks since 0001-01-01, with a kind (unspecified, UTC, local).
#pragma once

#include <cstdint>
#include <string>

namespace quill::platform {

class DeviceClock;

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    constexpr DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}

    static constexpr DateTime MinValue() { return DateTime(0, DateTimeKind::Unspecified); }
    static DateTime FromYmdHms(int year, int month, int day, int hour, int minute, int second,
                               DateTimeKind kind);
    // The current instant on the device clock, as a local or UTC time.
    static DateTime Now(const DeviceClock& clock);
    static DateTime UtcNow(const DeviceClock& clock);

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    // Midnight of the same calendar day, same kind.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TicksPerDay, kind_); }

    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const { return AddSeconds(days * 86'400.0); }

    DateTime ToUniversalTime(const DeviceClock& clock) const;
    DateTime ToLocalTime(const DeviceClock& clock) const;

    // The 64-bit packed form: bits 0-61 ticks, bits 62-63 kind. A local time is packed as the UTC ticks
    // of its instant with kind 2, and unpacked into the device's time zone at the moment of reading.
    int64_t ToBinary(const DeviceClock& clock) const;
    static DateTime FromBinary(int64_t packed, const DeviceClock& clock);

    // Wall-clock seconds since 1970-01-01 of this value's own frame (no zone conversion).
    int64_t SecondsSinceUnixEpoch() const { return (ticks_ - UnixEpochTicks) / TicksPerSecond; }

    // "yyyy-MM-dd HH:mm:ss" of the value's own fields, for logs and tests.
    std::string ToString() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
    // Comparisons and differences look at ticks only, as calendar arithmetic does.
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }
    // Seconds from b to a.
    friend double operator-(const DateTime& a, const DateTime& b) {
        return static_cast<double>(a.ticks_ - b.ticks_) / TicksPerSecond;
    }

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace quill::platform
