// Start-up phases and the frame-time histogram.
#include "platform/app/timings.h"

#include <fmt/format.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <optional>
#include <sstream>

namespace quill::platform {
namespace {

// Joins the two parts of a timespec: 2 s and 500000000 ns give 2500 ms.
double ClockMilliseconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The process's start on the monotonic clock, as far as the kernel's clock ticks tell: field 22 of
// /proc/self/stat counts ticks since boot (the command name in field 2 may hold spaces, so fields are
// counted after its closing parenthesis), and boot time runs ahead of monotonic time by any suspends.
double ProcessStartMilliseconds() {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching from the end matters because the command name may itself contain a closing
    // parenthesis.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    // Skips the parenthesis and the space after it, so the first word read is field 3, where the
    // loop starts counting.
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
        if (i == 22) {
            // At 100 ticks a second, field value 12345 is 123450 ms after boot. If the machine was
            // suspended for 5000 ms since then, the monotonic result is 118450.
            const double sinceBoot = std::stod(field) * Timings::ClockTickMilliseconds();
            return sinceBoot - (ClockMilliseconds(CLOCK_BOOTTIME) - ClockMilliseconds(CLOCK_MONOTONIC));
        }
    }
    return -1.0;
}

struct ExecMoment {
    double milliseconds = -1.0;  // on the monotonic clock; negative when unknown
    bool rounded = true;
};

// Worked out on the first call and kept, so every later reading counts from the same moment. The
// launcher's stamp is preferred when it is plausible, and the kernel's tick-rounded start is the
// fallback.
const ExecMoment& Exec() {
    static const ExecMoment moment = [] {
        const double processStart = ProcessStartMilliseconds();
        const auto stamp = Timings::LaunchStampMilliseconds(std::getenv(Timings::LaunchStampVariable),
                                                            processStart, ClockMilliseconds(CLOCK_MONOTONIC));
        if (stamp) return ExecMoment{*stamp, false};
        return ExecMoment{processStart, true};
    }();
    return moment;
}

// Takes a copy because sorting would destroy the frame order that FrameReport needs to leave out
// the first frames.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    // Picks the nearest rank without interpolating. For five values, p = 0.5 gives 2.5, index 2,
    // the middle one; p = 0.95 gives 4.3, index 4, the largest.
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

}  // namespace

Timings::Timings() = default;

double Timings::SinceExecMilliseconds() {
    const ExecMoment& exec = Exec();
    // An unknown start reads as 0 rather than a negative time, so FramePresented still marks the
    // first frame as shown.
    if (exec.milliseconds < 0.0) return 0.0;
    return ClockMilliseconds(CLOCK_MONOTONIC) - exec.milliseconds;
}

std::optional<double> Timings::LaunchStampMilliseconds(const char* text, double processStart, double now) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    // strtoll sets errno on overflow but doesn't clear it on success, so an older error would
    // otherwise reject a good stamp.
    errno = 0;
    const long long nanoseconds = std::strtoll(text, &end, 10);
    // The whole text must be one positive number: "12x" stops at the x and is refused, as are 0
    // and negative values.
    if (errno != 0 || *end != '\0' || nanoseconds <= 0) return std::nullopt;
    const double stamp = static_cast<double>(nanoseconds) / 1e6;
    // The kernel's start is rounded down to a tick, and the launcher stamps a little before it spawns.
    const double slack = ClockTickMilliseconds() + 50.0;
    // With 10 ms ticks the slack is 60 ms, so for a processStart of 5000 stamps from 4940 up to
    // `now` are accepted. A negative processStart means unknown and skips the lower bound.
    if (stamp > now || (processStart >= 0.0 && stamp < processStart - slack)) return std::nullopt;
    return stamp;
}

bool Timings::ExecMomentRounded() {
    return Exec().rounded;
}

double Timings::ClockTickMilliseconds() {
    return 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string Timings::AfterExecNote() {
    if (!ExecMomentRounded()) return "after exec";
    return fmt::format("after exec (to {:g} ms clock ticks)", ClockTickMilliseconds());
}

double Timings::NowMilliseconds() {
    return ClockMilliseconds(CLOCK_MONOTONIC);
}

void Timings::AddPhase(std::string name, double milliseconds) {
    phases_.emplace_back(std::move(name), milliseconds);
}

void Timings::FramePresented() {
    // Later calls change nothing, because firstFrameAt_ is negative only until the first one.
    if (firstFrameAt_ < 0.0) firstFrameAt_ = SinceExecMilliseconds();
}

void Timings::AddFrame(double milliseconds) {
    frames_.push_back(milliseconds);
}

std::array<int64_t, Timings::BucketEdges.size() + 1> Timings::Histogram() const {
    std::array<int64_t, BucketEdges.size() + 1> counts{};
    for (double f : frames_) {
        // Finds the first edge above the frame time, so a frame exactly on an edge belongs to the
        // bucket above it: 5.0 ms lands in bucket 1. A 300 ms frame passes all eight edges and
        // lands in the open bucket 8.
        size_t b = 0;
        while (b < BucketEdges.size() && f >= BucketEdges[b]) ++b;
        ++counts[b];
    }
    return counts;
}

std::string Timings::StartupReport() const {
    std::string out = "timings: start-up\n";
    for (const auto& [name, ms] : phases_) out += fmt::format("timings:   {:<26} {:8.1f} ms\n", name, ms);
    if (FirstFramePresented())
        out += fmt::format("timings:   {:<26} {:8.1f} ms {}\n", "first frame shown", firstFrameAt_,
                           AfterExecNote());
    return out;
}

double Timings::PeakResidentMebibytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // The kernel gives this value in kB; stod skips the leading blanks and stops at the unit,
        // so 204800 kB becomes 200 MiB. Without such a line the result is 0.
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

std::string Timings::FrameReport() const {
    std::string out = fmt::format("timings: {} frames", frames_.size());
    // Returning here keeps the max_element below from being dereferenced on an empty list.
    if (frames_.empty()) return out + "\n";
    auto mean = [](auto begin, auto end) {
        return begin == end ? 0.0 : std::accumulate(begin, end, 0.0) / static_cast<double>(end - begin);
    };
    out += fmt::format(", mean {:.2f} ms, median {:.2f} ms, p95 {:.2f} ms, max {:.2f} ms\n",
                       mean(frames_.begin(), frames_.end()), Percentile(frames_, 0.5),
                       Percentile(frames_, 0.95), *std::max_element(frames_.begin(), frames_.end()));
    // Loading and first uploads are over after the first second; the rest is the steady frame.
    if (frames_.size() > SettleFrames) {
        // The strict comparison above leaves at least one frame to average: with 31 frames this is
        // the mean of the last one alone.
        out += fmt::format("timings: steady frames (after the first {}): mean {:.2f} ms\n", SettleFrames,
                           mean(frames_.begin() + static_cast<std::ptrdiff_t>(SettleFrames), frames_.end()));
    }
    const auto counts = Histogram();
    // `lower` trails one edge behind, giving "0-5 ms", "5-10 ms" and so on; after the last edge it
    // stays at 250 for the closing ">= 250 ms" row.
    double lower = 0.0;
    for (size_t b = 0; b < counts.size(); ++b) {
        const std::string range = b < BucketEdges.size() ? fmt::format("{:g}-{:g} ms", lower, BucketEdges[b])
                                                         : fmt::format(">= {:g} ms", lower);
        out += fmt::format("timings:   {:<14} {:6}\n", range, counts[b]);
        if (b < BucketEdges.size()) lower = BucketEdges[b];
    }
    out += fmt::format("timings: peak resident memory {:.1f} MiB\n", PeakResidentMebibytes());
    return out;
}

}  // namespace quill::platform
