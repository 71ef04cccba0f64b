// Timings: where start-up time goes (phases from exec to the first shown frame) and how long frames take,
// printed for `--timings`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quill::platform {

class Timings {
public:
    // Upper edges of the frame-time histogram's buckets, in milliseconds; the last bucket is open.
    static constexpr std::array<double, 8> BucketEdges{5, 10, 15, 20, 33.3, 50, 100, 250};
    static constexpr size_t SettleFrames = 30;

    Timings();

    // The environment variable through which a launcher may pass the moment it started this process, in
    // nanoseconds on the monotonic clock (CLOCK_MONOTONIC). The kernel only keeps a process's start in
    // clock ticks (10 ms), several times what loading and linking take.
    static constexpr const char* LaunchStampVariable = "QUILL_LAUNCHED_AT_NS";

    // Milliseconds since the process was started (exec): from the launcher's stamp when it passed one,
    // otherwise from the kernel's start time, which is rounded down to a clock tick.
    static double SinceExecMilliseconds();
    // True when SinceExecMilliseconds() counts from the tick-rounded start (it then reads up to a tick
    // long).
    static bool ExecMomentRounded();
    static double ClockTickMilliseconds();
    // The launcher's stamp `text` (nanoseconds) in milliseconds, when it fits this start: not after `now`,
    // and no earlier than the tick-rounded `processStart` allows (both on the monotonic clock), so a stamp
    // left over in an environment is never taken for a later start.
    static std::optional<double> LaunchStampMilliseconds(const char* text, double processStart, double now);
    // "after exec", saying so when the exec moment is rounded to clock ticks.
    static std::string AfterExecNote();
    // The process's peak resident set so far (VmHWM).
    static double PeakResidentMebibytes();
    // Milliseconds on a monotonic clock.
    static double NowMilliseconds();

    // A phase that took `milliseconds`; phases print in the order they were added.
    void AddPhase(std::string name, double milliseconds);
    // The first call records when the first frame reached the screen.
    void FramePresented();
    bool FirstFramePresented() const { return firstFrameAt_ >= 0.0; }
    double FirstFrameMilliseconds() const { return firstFrameAt_; }
    // One frame's wall time (game step, render and present).
    void AddFrame(double milliseconds);

    const std::vector<std::pair<std::string, double>>& Phases() const { return phases_; }
    const std::vector<double>& Frames() const { return frames_; }
    // Counts per bucket of BucketEdges, the last one for longer frames.
    std::array<int64_t, BucketEdges.size() + 1> Histogram() const;

    std::string StartupReport() const;
    std::string FrameReport() const;

private:
    std::vector<std::pair<std::string, double>> phases_;
    std::vector<double> frames_;
    double firstFrameAt_ = -1.0;
};

}  // namespace quill::platform
