// CPU the game burns when left alone in the garden: the real binary, windowed (SDL's offscreen driver on
// Mesa when no display is set), a returning player, frames paced in real time. After a warm-up the
// child's CPU time (user + system, every thread, from wait4's rusage) over the wall time until it quits.
//
// QUILL_IDLE_RUNS (default 7) runs are made; QUILL_IDLE_BASELINE=<another quillmere binary> interleaves as
// many runs of that one, so before and after meet the same load. Counters give medians; each run is also
// printed to standard error.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "game_process.h"

namespace {

constexpr double WarmUpSeconds = 3.0;  // after the first frame is shown
constexpr int Frames = 600;            // 20 s at 30 frames a second

struct IdleRun {
    double cores = -1.0;    // CPU seconds per wall second over the measured stretch
    double frameMs = -1.0;  // the game's own steady frame mean (--timings)
    double seconds = 0.0;   // measured wall time
};

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// User + system CPU seconds of every thread of `pid` so far.
double CpuSecondsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0.0;
    // After the name: state is field 3, utime 14, stime 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double SteadyFrameMs(const std::string& report) {
    const std::string key = "steady frames (after the first 30): mean ";
    const size_t at = report.find(key);
    return at == std::string::npos ? -1.0 : std::atof(report.c_str() + at + key.size());
}

IdleRun RunIdle(const std::string& binary) {
    const std::filesystem::path data = quill::bench::ReturningPlayer("idle");
    int err = -1;
    const pid_t pid = quill::bench::SpawnGame(binary,
                                              {"--realtime", "--timings", "--frames", std::to_string(Frames),
                                               "--seed", "1", "--data-dir", data.string()},
                                              &err);
    IdleRun run;
    if (pid < 0) return run;
    std::string seen;
    std::atomic<double> shownAt{-1.0};
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t n; (n = read(err, buffer, sizeof buffer)) > 0;) {
            seen.append(buffer, static_cast<size_t>(n));
            if (shownAt.load() < 0.0 && seen.find("first frame shown") != std::string::npos)
                shownAt.store(Now());
        }
    });
    double from = -1.0, cpuFrom = -1.0;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != 0) break;  // quit before the warm-up ended: no figure
        const double shown = shownAt.load();
        if (shown >= 0.0 && Now() >= shown + WarmUpSeconds) {
            cpuFrom = CpuSecondsOf(pid);
            from = Now();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int status = 0;
    rusage usage{};
    const bool measured = from >= 0.0 && cpuFrom >= 0.0 && wait4(pid, &status, 0, &usage) == pid;
    const double to = Now();
    reader.join();
    close(err);
    std::filesystem::remove_all(data);
    if (!measured || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    const double cpuTo = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.seconds = to - from;
    run.cores = (cpuTo - cpuFrom) / run.seconds;
    run.frameMs = SteadyFrameMs(seen);
    return run;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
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
        for (const Series& s : series) RunIdle(s.binary);
        for (int i = 0; i < runs; ++i) {
            for (Series& s : series) {
                const IdleRun r = RunIdle(s.binary);
                if (r.cores < 0.0) {
                    state.SkipWithError(("no idle figure from " + s.binary).c_str());
                    return;
                }
                std::fprintf(stderr, "idle %s run %d: %.3f cores over %.1f s, frame mean %.2f ms\n",
                             s.binary.c_str(), i + 1, r.cores, r.seconds, r.frameMs);
                s.cores.push_back(r.cores);
                s.frameMs.push_back(r.frameMs);
            }
        }
    }
    state.counters["cores"] = Median(series[0].cores);
    state.counters["cores_min"] = *std::min_element(series[0].cores.begin(), series[0].cores.end());
    state.counters["cores_max"] = *std::max_element(series[0].cores.begin(), series[0].cores.end());
    state.counters["frame_ms"] = Median(series[0].frameMs);
    if (series.size() > 1) {
        state.counters["baseline_cores"] = Median(series[1].cores);
        state.counters["baseline_frame_ms"] = Median(series[1].frameMs);
    }
}
BENCHMARK(BM_IdleGarden)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
