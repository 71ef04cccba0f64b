// Start-up of the real game binary: from exec to its first garden frame on screen (as --timings reports the
// moment it is shown), for a returning player, through SDL's offscreen driver on Mesa when no display is set.
// The shader cache is warmed by a first run that is not counted.
#include <fcntl.h>
#include <spawn.h>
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

// Milliseconds from spawn to the "first frame shown" line; negative when the run did not show one.
double TimeToFirstFrame(const std::filesystem::path& data) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> args = {QUILL_GAME_BINARY, "--timings", "--frames",   "1",
                                     "--seed",          "1",         "--data-dir", data.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, QUILL_GAME_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    double shownAt = -1.0;
    std::string seen;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, static_cast<size_t>(n));
        if (shownAt < 0.0 && seen.find("first frame shown") != std::string::npos) {
            shownAt =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    close(pipeFds[0]);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? shownAt : -1.0;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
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

}  // namespace
