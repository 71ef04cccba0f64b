// Start-up of the real game binary: from exec to its first garden frame on screen (as --timings reports the
// moment it is shown), for a returning player, through SDL's offscreen driver on Mesa when no display is set.
// The shader cache is warmed by a first run that is not counted. Also the peak resident memory of five
// seconds in the garden, windowed and headless, as the kernel counts it for the child.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/time/device_clock.h"

extern char** environ;

namespace {

using namespace quill::platform;

// A store whose opening is done, so the first frame is the garden's.
std::filesystem::path ReturningPlayer() {
    auto dir = std::filesystem::temp_directory_path() / ("quill-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    WorldOptions options;
    options.store = std::make_unique<SettingsStore>(dir, SystemClock().NowUnixSeconds());
    World world(std::move(options));
    quill::PlayerPrefsUtils::SaveBool(quill::PlayerPrefsKeys::openingIsCompleted, true);
    world.Store().Save();
    return dir;
}

struct Run {
    bool ok = false;
    double shownAtMilliseconds = -1.0;  // when "first frame shown" was printed, from spawn
    double peakMebibytes = 0.0;         // the child's peak resident set (wait4's rusage)
};

// Runs the game for `frames` frames on `data`, reading its standard error as it goes.
Run RunGame(const std::filesystem::path& data, int frames, bool headless) {
    Run run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> args = {QUILL_GAME_BINARY, "--timings", "--frames",   std::to_string(frames),
                                     "--seed",          "1",         "--data-dir", data.string()};
    if (headless) args.emplace_back("--headless");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, QUILL_GAME_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string seen;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, static_cast<size_t>(n));
        if (run.shownAtMilliseconds < 0.0 && seen.find("first frame shown") != std::string::npos) {
            run.shownAtMilliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (spawned == 0) wait4(pid, &status, 0, &usage);
    run.ok = spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMebibytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return run;
}

// Milliseconds from spawn to the "first frame shown" line; negative when the run did not show one.
double TimeToFirstFrame(const std::filesystem::path& data) {
    const Run run = RunGame(data, 1, false);
    return run.ok ? run.shownAtMilliseconds : -1.0;
}

void UseOffscreenDisplayWhenNoneIsSet() {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    UseOffscreenDisplayWhenNoneIsSet();
    const std::filesystem::path data = ReturningPlayer();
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
    UseOffscreenDisplayWhenNoneIsSet();
    const bool headless = state.range(0) == 1;
    state.SetLabel(headless ? "headless" : "windowed");
    const std::filesystem::path saved = ReturningPlayer();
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
