// Start-up phases and the frame-time histogram.
#include "platform/app/timings.h"

#include <fmt/format.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <sstream>

namespace quill::platform {
namespace {

// Collects start-up phases and per-frame wall times in two vectors and formats them as text
// reports. Time since exec is the boot clock minus the start time read from /proc, while
// NowMilliseconds reads the monotonic clock, so values of the two must not be mixed. The first
// FramePresented fixes the time that StartupReport prints; AddFrame feeds Histogram and
// FrameReport. Nothing here locks, so calls on one object must not overlap across threads.
double ClockMilliseconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The process's start, in milliseconds since boot (field 22 of /proc/self/stat, in clock ticks); the
// command name in field 2 may hold spaces, so fields are counted after its closing parenthesis.
double ProcessStartMilliseconds() {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    // Skips the parenthesis and the space after it, so the first word read is field 3 and the
    // count below starts there.
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
        // At 100 ticks per second, 12345 ticks become 123450 ms.
        if (i == 22) return std::stod(field) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return -1.0;
}

// Sorts its own copy, because FrameReport needs the frames in arrival order afterwards. The rank
// is rounded to the nearest index: for 10 values, p 0.5 gives 4.5 + 0.5 = index 5 and p 0.95 gives
// 9.05, index 9.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

}  // namespace

Timings::Timings() = default;

double Timings::SinceExecMilliseconds() {
    // Read once per process; a failed read is kept too, and every later call then returns 0.
    static const double start = ProcessStartMilliseconds();
    if (start < 0.0) return 0.0;
    return ClockMilliseconds(CLOCK_BOOTTIME) - start;
}

double Timings::NowMilliseconds() {
    return ClockMilliseconds(CLOCK_MONOTONIC);
}

void Timings::AddPhase(std::string name, double milliseconds) {
    phases_.emplace_back(std::move(name), milliseconds);
}

void Timings::FramePresented() {
    // A negative value means "not yet". If the start time is unreadable, 0 is stored, which still
    // counts as presented.
    if (firstFrameAt_ < 0.0) firstFrameAt_ = SinceExecMilliseconds();
}

void Timings::AddFrame(double milliseconds) {
    frames_.push_back(milliseconds);
}

std::array<int64_t, Timings::BucketEdges.size() + 1> Timings::Histogram() const {
    std::array<int64_t, BucketEdges.size() + 1> counts{};
    for (double f : frames_) {
        // A time equal to an edge belongs to the bucket above it: 5.0 goes to index 1, and 300
        // passes all eight edges to index 8.
        size_t b = 0;
        while (b < BucketEdges.size() && f >= BucketEdges[b]) ++b;
        ++counts[b];
    }
    return counts;
}

std::string Timings::StartupReport() const {
    std::string out = "timings: start-up\n";
    for (const auto& [name, ms] : phases_) out += fmt::format("timings:   {:<24} {:8.1f} ms\n", name, ms);
    if (FirstFramePresented())
        out += fmt::format("timings:   {:<24} {:8.1f} ms after exec\n", "first frame shown", firstFrameAt_);
    return out;
}

double Timings::PeakResidentMebibytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // The value is in kB and stod stops at the unit: 204800 kB gives 200 MiB.
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

std::string Timings::FrameReport() const {
    std::string out = fmt::format("timings: {} frames", frames_.size());
    // max_element below is dereferenced, so it must not see an empty range.
    if (frames_.empty()) return out + "\n";
    auto mean = [](auto begin, auto end) {
        return begin == end ? 0.0 : std::accumulate(begin, end, 0.0) / static_cast<double>(end - begin);
    };
    out += fmt::format(", mean {:.2f} ms, median {:.2f} ms, p95 {:.2f} ms, max {:.2f} ms\n",
                       mean(frames_.begin(), frames_.end()), Percentile(frames_, 0.5),
                       Percentile(frames_, 0.95), *std::max_element(frames_.begin(), frames_.end()));
    // Loading and first uploads are over after the first second; the rest is the steady frame.
    if (frames_.size() > SettleFrames) {
        out += fmt::format("timings: steady frames (after the first {}): mean {:.2f} ms\n", SettleFrames,
                           mean(frames_.begin() + static_cast<std::ptrdiff_t>(SettleFrames), frames_.end()));
    }
    const auto counts = Histogram();
    double lower = 0.0;
    // Each bucket's upper edge becomes the next one's lower, giving "0-5 ms", "5-10 ms" and at
    // last ">= 250 ms".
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
