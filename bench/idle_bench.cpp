// CPU the game burns when left alone in the garden: the real binary, windowed (SDL's offscreen driver on
// Mesa when no display is set), a returning player, played as a player plays it (no counted frames, so it
// follows the real clock). Over a stretch that starts well after its first frame, the CPU time of every
// thread of it (user + system, from /proc) over the wall time; then it is asked to quit (SIGTERM).
//
// QUILL_IDLE_RUNS (default 7) runs are made; QUILL_IDLE_BASELINE=<another quillmere binary> interleaves as
// many runs of that one, so before and after meet the same load. Every build is measured the same way from
// outside and given only flags it lists in its --help, so any older build pairs with today's; a build that
// knows --timings also reports its steady frame time. Counters give medians; each run is also printed to
// standard error.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "game_process.h"

namespace {

using quill::bench::Median;

// From the spawn: start-up (under a second even with a cold shader cache on a loaded machine) and a few
// seconds of settling, then the measured stretch.
constexpr double MeasureFromSeconds = 4.0;
constexpr double MeasureSeconds = 16.0;
constexpr double QuitGraceSeconds = 10.0;

struct IdleRun {
    double cores = -1.0;    // CPU seconds per wall second over the measured stretch
    double frameMs = -1.0;  // the game's own steady frame mean (--timings), when it reports one
    double seconds = 0.0;   // measured wall time
};

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SteadyFrameMs(const std::string& report) {
    const std::string key = "steady frames (after the first 30): mean ";
    const size_t at = report.find(key);
    return at == std::string::npos ? -1.0 : std::atof(report.c_str() + at + key.size());
}

// Sleeps until `until` (seconds on Now()'s clock); false when the child ended before it.
bool SleepUntil(pid_t pid, double until) {
    for (;;) {
        if (waitpid(pid, nullptr, WNOHANG) != 0) return false;
        const double left = until - Now();
        if (left <= 0.0) return true;
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(left, 0.05)));
    }
}

// `measured` false: a start that only fills the driver's shader cache and quits early.
IdleRun RunIdle(const std::string& binary, bool measured = true) {
    using quill::bench::AcceptsFlag;
    const std::filesystem::path data = quill::bench::ReturningPlayer("idle");
    std::vector<std::string> args = {"--data-dir", data.string()};
    if (AcceptsFlag(binary, "--seed")) args.insert(args.end(), {"--seed", "1"});
    const bool timings = AcceptsFlag(binary, "--timings");
    if (timings) args.emplace_back("--timings");
    const quill::bench::Spawned child = quill::bench::SpawnGame(binary, args);
    IdleRun run;
    if (child.pid < 0) return run;
    std::string seen;
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t n; (n = read(child.stderrFd, buffer, sizeof buffer)) > 0;)
            seen.append(buffer, static_cast<size_t>(n));
    });
    const double spawnedAt = Now();
    double from = -1.0, cpuFrom = -1.0, to = -1.0, cpuTo = -1.0;
    if (SleepUntil(child.pid, spawnedAt + MeasureFromSeconds) && measured) {
        cpuFrom = quill::bench::CpuSecondsOf(child.pid);
        from = Now();
        if (SleepUntil(child.pid, from + MeasureSeconds)) {
            cpuTo = quill::bench::CpuSecondsOf(child.pid);
            to = Now();
        }
    }
    // A played game quits on SIGTERM as on closing its window; one that does not is killed.
    kill(child.pid, SIGTERM);
    int status = 0;
    bool ended = false;
    for (const double until = Now() + QuitGraceSeconds; !ended && Now() < until;) {
        ended = waitpid(child.pid, &status, WNOHANG) == child.pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ended) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
    }
    reader.join();
    close(child.stderrFd);
    std::filesystem::remove_all(data);
    if (cpuFrom < 0.0 || cpuTo < 0.0 || !ended) return run;
    run.seconds = to - from;
    run.cores = (cpuTo - cpuFrom) / run.seconds;
    if (timings) run.frameMs = SteadyFrameMs(seen);
    return run;
}

void BM_IdleGarden(benchmark::State& state) {
    const char* runsEnv = std::getenv("QUILL_IDLE_RUNS");
    const int runs = std::max(1, runsEnv ? std::atoi(runsEnv) : 7);
    const char* baselineEnv = std::getenv("QUILL_IDLE_BASELINE");
    const std::string baseline = baselineEnv ? baselineEnv : "";
    struct Series {
        std::string binary;
        std::vector<double> cores, frameMs;
    };
    std::vector<Series> series = {{QUILL_GAME_BINARY, {}, {}}};
    if (!baseline.empty()) series.push_back({baseline, {}, {}});
    for (auto _ : state) {
        // One unmeasured start fills the driver's shader cache for each binary.
        for (const Series& s : series) RunIdle(s.binary, false);
        for (int i = 0; i < runs; ++i) {
            for (Series& s : series) {
                const IdleRun r = RunIdle(s.binary);
                if (r.cores < 0.0) {
                    state.SkipWithError(("no idle figure from " + s.binary).c_str());
                    return;
                }
                const std::string frame =
                    r.frameMs < 0.0 ? "not reported" : std::to_string(r.frameMs) + " ms";
                std::fprintf(stderr, "idle %s run %d: %.3f cores over %.1f s, frame mean %s\n",
                             s.binary.c_str(), i + 1, r.cores, r.seconds, frame.c_str());
                s.cores.push_back(r.cores);
                s.frameMs.push_back(r.frameMs);
            }
        }
    }
    state.counters["cores"] = Median(series[0].cores);
    state.counters["cores_min"] = *std::min_element(series[0].cores.begin(), series[0].cores.end());
    state.counters["cores_max"] = *std::max_element(series[0].cores.begin(), series[0].cores.end());
    if (series[0].frameMs.front() >= 0.0) state.counters["frame_ms"] = Median(series[0].frameMs);
    if (series.size() > 1) {
        state.counters["baseline_cores"] = Median(series[1].cores);
        state.counters["ratio"] = Median(series[0].cores) / Median(series[1].cores);
        if (series[1].frameMs.front() >= 0.0) state.counters["baseline_frame_ms"] = Median(series[1].frameMs);
    }
}
BENCHMARK(BM_IdleGarden)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
