// The device's wall clock (Unix time, local time zone) behind an interface, and a movable fake for tests.
#pragma once

#include <cstdint>
#include <optional>

namespace quill::platform {

// Wall-clock time of the device. Unix values are 64-bit everywhere: no 2038 wrap.
class DeviceClock {
public:
    virtual ~DeviceClock() = default;

    // Nanoseconds since 1970-01-01 00:00:00 UTC.
    virtual int64_t NowUnixNanos() const = 0;

    // Offset of local time from UTC, in seconds, at the given instant (Unix seconds).
    virtual int64_t UtcOffsetAt(int64_t unixSeconds) const = 0;

    // Offset of local time from UTC, in seconds, for a local wall-clock time given as seconds since
    // 1970-01-01 00:00:00 local. Ambiguous or skipped local times resolve as the platform's mktime does.
    virtual int64_t UtcOffsetForLocal(int64_t localSeconds) const = 0;

    // Whole seconds since the epoch, truncated toward zero.
    int64_t NowUnixSeconds() const;
};

// The operating system's clock and time zone (TZ / localtime).
class SystemClock final : public DeviceClock {
public:
    int64_t NowUnixNanos() const override;
    int64_t UtcOffsetAt(int64_t unixSeconds) const override;
    int64_t UtcOffsetForLocal(int64_t localSeconds) const override;
};

// A clock that only moves when told to; its time zone is a fixed offset that tests can change.
// It holds nanoseconds in 64 bits, so it stays within +-MaxUnixSeconds (about the year 2261): times
// beyond are held at the limit rather than wrapped. Callers taking times from outside refuse them first.
class FakeClock final : public DeviceClock {
public:
    static constexpr int64_t MaxUnixSeconds = 9'200'000'000;

    explicit FakeClock(int64_t startUnixSeconds = 1'767'225'600, int64_t utcOffsetSeconds = 0);

    int64_t NowUnixNanos() const override { return nanos_; }
    int64_t UtcOffsetAt(int64_t) const override { return offset_; }
    int64_t UtcOffsetForLocal(int64_t) const override { return offset_; }

    void SetUnixSeconds(int64_t unixSeconds);
    // Moves the clock forward (or back, for negative values). Fractions of a nanosecond are carried, so
    // thirty frames of 1/30 s move the clock by exactly one second.
    void Advance(double seconds);
    void SetUtcOffsetSeconds(int64_t offset) { offset_ = offset; }

private:
    int64_t nanos_;
    double carryNanos_ = 0.0;
    int64_t offset_;
};

}  // namespace quill::platform
