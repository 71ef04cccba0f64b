// Start-up of the real game binary: from exec to its first garden frame on screen (as --timings reports the
// moment it is shown), for a returning player, through SDL's offscreen driver on Mesa when no display is set.
// The shader cache is warmed by a first run that is not counted. Also the peak resident memory of five
// seconds in the garden, windowed and headless, as the kernel counts it for the child.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game_process.h"

namespace {

struct Run {
    bool ok = false;
    double shownAtMilliseconds = -1.0;  // when "first frame shown" was printed, from spawn
    double peakMebibytes = 0.0;         // the child's peak resident set (wait4's rusage)
};

// Runs the game for `frames` frames on `data`, reading its standard error as it goes; `scene` opens
// another scene than the garden right after start-up.
Run RunGame(const std::filesystem::path& data, int frames, bool headless, const char* scene = nullptr) {
    Run run;
    std::vector<std::string> args = {"--timings", "--frames",   std::to_string(frames), "--seed",
                                     "1",         "--data-dir", data.string()};
    if (headless) args.emplace_back("--headless");
    if (scene) args.insert(args.end(), {"--scene", scene});
    const auto start = std::chrono::steady_clock::now();
    int err = -1;
    const pid_t pid = quill::bench::SpawnGame(QUILL_GAME_BINARY, args, &err);
    if (pid < 0) return run;
    std::string seen;
    char buffer[4096];
    for (ssize_t n; (n = read(err, buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, static_cast<size_t>(n));
        if (run.shownAtMilliseconds < 0.0 && seen.find("first frame shown") != std::string::npos) {
            run.shownAtMilliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    close(err);
    int status = 0;
    rusage usage{};
    const bool waited = wait4(pid, &status, 0, &usage) == pid;
    run.ok = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMebibytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return run;
}

// Milliseconds from spawn to the "first frame shown" line; negative when the run did not show one.
double TimeToFirstFrame(const std::filesystem::path& data, const char* scene = nullptr) {
    const Run run = RunGame(data, 1, false, scene);
    return run.ok ? run.shownAtMilliseconds : -1.0;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    const std::filesystem::path data = quill::bench::ReturningPlayer("startup");
    static const bool warmed = TimeToFirstFrame(data) >= 0.0;  // fills the driver's shader cache
    if (!warmed) {
        state.SkipWithError("the game showed no frame");
        return;
    }
    for (auto _ : state) {
        const double ms = TimeToFirstFrame(data);
        if (ms < 0.0) {
            state.SkipWithError("the game showed no frame");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    std::filesystem::remove_all(data);
}
// Seven runs; the report gives their median (and mean and spread).
BENCHMARK(BM_StartupToFirstFrame)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Peak resident memory of 150 frames (5 s) in the garden for a returning player: argument 0 windowed,
// 1 headless. Each run starts from the same saved game; the median of seven is the figure to quote
// (the counter "peak_MiB"; the time is the run's length).
void BM_PeakResidentMemory(benchmark::State& state) {
    const bool headless = state.range(0) == 1;
    state.SetLabel(headless ? "headless" : "windowed");
    const std::filesystem::path saved = quill::bench::ReturningPlayer("peak-memory");
    const std::filesystem::path data = saved.string() + "-run";
    double peak = 0.0;
    for (auto _ : state) {
        // A fresh copy each time: a run writes its last play and counters back.
        std::filesystem::remove_all(data);
        std::filesystem::copy(saved, data, std::filesystem::copy_options::recursive);
        const auto start = std::chrono::steady_clock::now();
        const Run run = RunGame(data, 150, headless);
        if (!run.ok) {
            state.SkipWithError("the game did not run to its end");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peak = run.peakMebibytes;
    }
    state.counters["peak_MiB"] = peak;
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(saved);
}
BENCHMARK(BM_PeakResidentMemory)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The puzzle scene opened straight after start-up, half done with the rest of its pieces in the strip:
// exec to its first frame on screen (seven runs, the median to quote), and the peak resident memory of
// 150 frames in it, argument 0 windowed, 1 headless.
void BM_PuzzleStartupToFirstFrame(benchmark::State& state) {
    const std::filesystem::path saved = quill::bench::HalfDonePuzzlePlayer("puzzle-startup");
    const std::filesystem::path data = saved.string() + "-run";
    auto fresh = [&] {
        std::filesystem::remove_all(data);
        std::filesystem::copy(saved, data, std::filesystem::copy_options::recursive);
    };
    fresh();
    if (TimeToFirstFrame(data, "Puzzle") < 0.0) state.SkipWithError("the puzzle showed no frame");
    for (auto _ : state) {
        fresh();
        const double ms = TimeToFirstFrame(data, "Puzzle");
        if (ms < 0.0) {
            state.SkipWithError("the puzzle showed no frame");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(saved);
}
BENCHMARK(BM_PuzzleStartupToFirstFrame)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PuzzlePeakResidentMemory(benchmark::State& state) {
    const bool headless = state.range(0) == 1;
    state.SetLabel(headless ? "headless" : "windowed");
    const std::filesystem::path saved = quill::bench::HalfDonePuzzlePlayer("puzzle-memory");
    const std::filesystem::path data = saved.string() + "-run";
    double peak = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        std::filesystem::copy(saved, data, std::filesystem::copy_options::recursive);
        const auto start = std::chrono::steady_clock::now();
        const Run run = RunGame(data, 150, headless, "Puzzle");
        if (!run.ok) {
            state.SkipWithError("the puzzle did not run to its end");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peak = run.peakMebibytes;
    }
    state.counters["peak_MiB"] = peak;
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(saved);
}
BENCHMARK(BM_PuzzlePeakResidentMemory)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
