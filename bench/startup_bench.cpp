// Start-up of the real game binary: from its spawn to its first frame on screen, the start-up cover drawn
// over the garden (the moment it prints "first frame shown"), for a returning player, through SDL's offscreen
// driver on Mesa when no display is set. Warm: the driver's shader cache is filled by unmeasured runs first,
// as on every launch but the first. Cold: each run gets an empty shader cache of its own
// (MESA_SHADER_CACHE_DIR), as the first launch and every launch after a driver update do.
//
// QUILL_STARTUP_RUNS (default 7) runs of each; QUILL_STARTUP_BASELINE=<another quillmere binary>
// interleaves as many runs of that one, so before and after meet the same load. Counters give medians,
// each run is printed to standard error.
//
// Also the peak resident memory of five seconds in the garden, windowed and headless: the game's own
// peak, through a helper process (a child spawned from here would count this process's peak as its own).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game_process.h"

namespace {

using quill::bench::Median;

using quill::bench::MillisecondsSince;

struct Run {
    bool ok = false;
    double shownAtMilliseconds = -1.0;  // when "first frame shown" was printed, from the spawn
    double peakMebibytes = -1.0;        // the game's own peak resident set, when measured
    std::string err;
};

struct RunOptions {
    int frames = 1;
    bool headless = false;
    bool measurePeak = false;
    std::optional<std::filesystem::path> shaderCache;  // MESA_SHADER_CACHE_DIR
    std::vector<std::string> extraArgs;                // after the usual ones (--scene Puzzle)
};

// Runs `binary` on `data`, reading its standard error as it goes.
Run RunGame(const std::string& binary, const std::filesystem::path& data, const RunOptions& o) {
    Run run;
    std::vector<std::string> args = {"--timings",  "--frames",   std::to_string(o.frames), "--seed", "1",
                                     "--data-dir", data.string()};
    if (o.headless) args.emplace_back("--headless");
    args.insert(args.end(), o.extraArgs.begin(), o.extraArgs.end());
    quill::bench::SpawnOptions spawn;
    spawn.measurePeak = o.measurePeak;
    if (o.shaderCache) spawn.environment.push_back("MESA_SHADER_CACHE_DIR=" + o.shaderCache->string());
    const quill::bench::Spawned child = quill::bench::SpawnGame(binary, args, spawn);
    if (child.pid < 0) return run;
    char buffer[4096];
    for (ssize_t n; (n = read(child.stderrFd, buffer, sizeof buffer)) > 0;) {
        run.err.append(buffer, static_cast<size_t>(n));
        if (run.shownAtMilliseconds < 0.0 && run.err.find("first frame shown") != std::string::npos)
            run.shownAtMilliseconds = MillisecondsSince(child.at);
    }
    close(child.stderrFd);
    int status = 0;
    const bool waited = waitpid(child.pid, &status, 0) == child.pid;
    run.ok = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (o.measurePeak) {
        const auto peak = quill::bench::PeakMebibytesIn(run.err);
        run.ok = run.ok && peak.has_value();
        run.peakMebibytes = peak.value_or(-1.0);
    }
    return run;
}

int RunsFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return std::max(1, text ? std::atoi(text) : fallback);
}

// Argument 0: a warm shader cache; 1: an empty one for each run.
void BM_StartupToFirstFrame(benchmark::State& state) {
    const bool cold = state.range(0) == 1;
    state.SetLabel(cold ? "cold shader cache" : "warm shader cache");
    const int runs = RunsFromEnvironment("QUILL_STARTUP_RUNS", 7);
    const char* baselineEnv = std::getenv("QUILL_STARTUP_BASELINE");
    struct Series {
        std::string binary;
        std::vector<double> ms;
    };
    std::vector<Series> series = {{QUILL_GAME_BINARY, {}}};
    if (baselineEnv && *baselineEnv) series.push_back({baselineEnv, {}});
    const std::filesystem::path data = quill::bench::ReturningPlayer("startup");
    const std::filesystem::path caches = data.string() + "-shader-caches";
    auto once = [&](const std::string& binary, int i) {
        RunOptions o;
        if (cold) {
            o.shaderCache = caches / std::to_string(i);
            std::filesystem::remove_all(*o.shaderCache);
            std::filesystem::create_directories(*o.shaderCache);
        }
        const Run run = RunGame(binary, data, o);
        if (o.shaderCache) std::filesystem::remove_all(*o.shaderCache);
        return run.ok ? run.shownAtMilliseconds : -1.0;
    };
    for (auto _ : state) {
        // The driver writes its cache behind the game's back and a one-frame run can quit before all of
        // it is written: two unmeasured runs of a longer stretch fill it.
        if (!cold) {
            for (const Series& s : series) {
                RunOptions fill;
                fill.frames = 30;
                for (int i = 0; i < 2; ++i) RunGame(s.binary, data, fill);
            }
        }
        for (int i = 0; i < runs; ++i) {
            for (Series& s : series) {
                const double ms = once(s.binary, i);
                if (ms < 0.0) {
                    state.SkipWithError(("no frame shown by " + s.binary).c_str());
                    return;
                }
                std::fprintf(stderr, "startup (%s) %s run %d: %.1f ms\n", cold ? "cold" : "warm",
                             s.binary.c_str(), i + 1, ms);
                s.ms.push_back(ms);
            }
        }
        state.SetIterationTime(Median(series[0].ms) / 1000.0);
    }
    state.counters["ms"] = Median(series[0].ms);
    state.counters["ms_min"] = *std::min_element(series[0].ms.begin(), series[0].ms.end());
    state.counters["ms_max"] = *std::max_element(series[0].ms.begin(), series[0].ms.end());
    if (series.size() > 1) {
        state.counters["baseline_ms"] = Median(series[1].ms);
        state.counters["ratio"] = Median(series[0].ms) / Median(series[1].ms);
    }
    std::filesystem::remove_all(caches);
    std::filesystem::remove_all(data);
}
// The time reported is the median run's.
BENCHMARK(BM_StartupToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A fresh copy of the saved game `saved` for one run: a run writes its last play and counters back.
std::filesystem::path FreshCopy(const std::filesystem::path& saved) {
    const std::filesystem::path data = saved.string() + "-run";
    std::filesystem::remove_all(data);
    std::filesystem::copy(saved, data, std::filesystem::copy_options::recursive);
    return data;
}

// The game's own peak resident memory over 150 frames (5 s), each run from a fresh copy of `saved`, which
// is removed at the end: argument 0 windowed, 1 headless. The counter "peak_MiB" is the figure; the time is
// the run's length.
void MeasurePeakResidentMemory(benchmark::State& state, const std::filesystem::path& saved,
                               const std::vector<std::string>& extraArgs, const char* failure) {
    const bool headless = state.range(0) == 1;
    state.SetLabel(headless ? "headless" : "windowed");
    double peak = 0.0;
    for (auto _ : state) {
        RunOptions o;
        o.frames = 150;
        o.headless = headless;
        o.measurePeak = true;
        o.extraArgs = extraArgs;
        const std::filesystem::path data = FreshCopy(saved);
        const auto start = std::chrono::steady_clock::now();
        const Run run = RunGame(QUILL_GAME_BINARY, data, o);
        if (!run.ok) {
            state.SkipWithError(failure);
            break;
        }
        state.SetIterationTime(MillisecondsSince(start) / 1000.0);
        peak = run.peakMebibytes;
    }
    state.counters["peak_MiB"] = peak;
    std::filesystem::remove_all(saved.string() + "-run");
    std::filesystem::remove_all(saved);
}

// In the garden for a returning player; the median of seven is the figure to quote.
void BM_PeakResidentMemory(benchmark::State& state) {
    MeasurePeakResidentMemory(state, quill::bench::ReturningPlayer("peak-memory"), {},
                              "the game did not run to its end");
}
BENCHMARK(BM_PeakResidentMemory)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The puzzle scene opened straight after start-up, half done with the rest of its pieces in the strip: spawn
// to its first frame on screen with a warm shader cache (the median of seven), and the peak resident memory
// of 150 frames in it, argument 0 windowed, 1 headless. Each run starts from the same saved game.
void BM_PuzzleStartupToFirstFrame(benchmark::State& state) {
    const std::filesystem::path saved = quill::bench::HalfDonePuzzlePlayer("puzzle-startup");
    RunOptions o;
    o.extraArgs = {"--scene", "Puzzle"};
    RunOptions fill = o;
    fill.frames = 30;
    for (int i = 0; i < 2; ++i) RunGame(QUILL_GAME_BINARY, FreshCopy(saved), fill);
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < RunsFromEnvironment("QUILL_STARTUP_RUNS", 7); ++i) {
            const Run run = RunGame(QUILL_GAME_BINARY, FreshCopy(saved), o);
            if (!run.ok || run.shownAtMilliseconds < 0.0) {
                state.SkipWithError("the puzzle showed no frame");
                return;
            }
            ms.push_back(run.shownAtMilliseconds);
        }
        state.SetIterationTime(Median(ms) / 1000.0);
    }
    state.counters["ms"] = Median(ms);
    std::filesystem::remove_all(saved.string() + "-run");
    std::filesystem::remove_all(saved);
}
BENCHMARK(BM_PuzzleStartupToFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PuzzlePeakResidentMemory(benchmark::State& state) {
    MeasurePeakResidentMemory(state, quill::bench::HalfDonePuzzlePlayer("puzzle-memory"),
                              {"--scene", "Puzzle"}, "the puzzle did not run to its end");
}
BENCHMARK(BM_PuzzlePeakResidentMemory)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
