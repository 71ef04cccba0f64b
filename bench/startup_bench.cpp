// Start-up of the real game binary: from exec to its first garden frame on screen (as --timings reports the
// moment it is shown), for a returning player, through SDL's offscreen driver on Mesa when no display is set.
// The shader cache is warmed by a first run that is not counted.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "game_process.h"

namespace {

// Milliseconds from spawn to the "first frame shown" line; negative when the run did not show one.
double TimeToFirstFrame(const std::filesystem::path& data) {
    const auto start = std::chrono::steady_clock::now();
    int err = -1;
    const pid_t pid = quill::bench::SpawnGame(
        QUILL_GAME_BINARY, {"--timings", "--frames", "1", "--seed", "1", "--data-dir", data.string()}, &err);
    if (pid < 0) return -1.0;
    double shownAt = -1.0;
    std::string seen;
    char buffer[4096];
    for (ssize_t n; (n = read(err, buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, static_cast<size_t>(n));
        if (shownAt < 0.0 && seen.find("first frame shown") != std::string::npos) {
            shownAt =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    close(err);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? shownAt : -1.0;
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

}  // namespace
