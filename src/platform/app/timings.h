// Timings: where start-up time goes (phases from exec to the first shown frame) and how long frames take,
// printed for `--timings`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quill::platform {

class Timings {
public:
    // Upper edges of the frame-time histogram's buckets, in milliseconds; the last bucket is open.
    static constexpr std::array<double, 8> BucketEdges{5, 10, 15, 20, 33.3, 50, 100, 250};
    static constexpr size_t SettleFrames = 30;

    Timings();

    // Milliseconds since the process was started (exec), as far as the kernel's clock ticks tell.
    static double SinceExecMilliseconds();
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
