// Running the real game binary from a benchmark.
#include "game_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <vector>

#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "minigames/puzzle/piece_key.h"
#include "platform/app/timings.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/time/device_clock.h"
#include "progression/item.h"

// Prepares saved data directories, runs the game binary as a child process, and turns its output
// and the kernel's counts into figures. The directory functions build on one another: each opens a
// store on a directory, writes its values and saves before the next reopens it. A spawned child's
// standard error arrives on a pipe that the caller drains and closes, and the caller also reaps
// the process. The statistics at the end are plain functions over samples, with no shared state.
extern char** environ;

namespace quill::bench {
namespace {

// The environment with `extra` ("NAME=value") replacing entries of the same names.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> out;
    auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        // Only the part before '=' is compared, so an extra "SDL_AUDIODRIVER=dummy" drops an
        // inherited "SDL_AUDIODRIVER=alsa".
        for (const std::string& x : extra) replaced = replaced || name(x) == name(entry);
        if (!replaced) out.push_back(entry);
    }
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

// Builds the null-terminated array that posix_spawn expects. The pointers lead into `strings`,
// which must outlive the result and not be changed meanwhile.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

std::filesystem::path ReturningPlayer(const std::string& tag) {
    using namespace quill::platform;
    // The process id keeps parallel benchmark runs apart. Within one process the same tag gives
    // the same path, so a second call wipes the first call's directory.
    auto dir = std::filesystem::temp_directory_path() / ("quill-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    WorldOptions options;
    options.store = std::make_unique<SettingsStore>(dir, SystemClock().NowUnixSeconds());
    // The PlayerPrefsUtils calls below name no store, so the World holding it has to exist before
    // them.
    World world(std::move(options));
    PlayerPrefsUtils::SaveBool(PlayerPrefsKeys::openingIsCompleted, true);
    using K = quill::Item::ItemKey;
    PlayerPrefsUtils::SaveList(
        PlayerPrefsKeys::myItemKeys,
        std::vector<K>{K::MusicForest_1, K::MusicQuietTime, K::ButterflyDarkBlue, K::ButterflyRed,
                       K::ButterflyWhite, K::ButterflyBrown, K::ButterflyBlack, K::ButterflyBlue, K::BirdRed,
                       K::BirdBlue, K::BirdYellow, K::BirdBrown});
    // Writes the values out before the local World goes away; the functions below open a second
    // store on this directory and add to what was saved here.
    world.Store().Save();
    return dir;
}

std::filesystem::path FullGardenPlayer(const std::string& tag) {
    using namespace quill::platform;
    const std::filesystem::path dir = ReturningPlayer(tag);
    WorldOptions options;
    options.store = std::make_unique<SettingsStore>(dir, SystemClock().NowUnixSeconds());
    World world(std::move(options));
    world.Store().SetInt(PlayerPrefsKeys::level, 55);
    world.Store().Save();
    return dir;
}

std::filesystem::path HalfDonePuzzlePlayer(const std::string& tag) {
    using namespace quill::platform;
    const std::filesystem::path dir = ReturningPlayer(tag);
    WorldOptions options;
    options.store = std::make_unique<SettingsStore>(dir, SystemClock().NowUnixSeconds());
    World world(std::move(options));
    std::map<PieceKey, bool> progress;
    // Marks the lower half of the keys: were the count 48, keys 0 to 23 would be true and the
    // points below 24.
    for (int i = 0; i < PieceKeyCount / 2; ++i) progress[static_cast<PieceKey>(i)] = true;
    PlayerPrefsUtils::SaveDict(PlayerPrefsKeys::myPuzzleProgress, progress);
    world.Store().SetInt(PlayerPrefsKeys::myPiecePoint, PieceKeyCount / 2);
    world.Store().Save();
    return dir;
}

Spawned SpawnGame(const std::string& binary, const std::vector<std::string>& args,
                  const SpawnOptions& options) {
    std::vector<std::string> extra;
    // Either variable, when inherited, keeps the offscreen default out, so a driver chosen by hand
    // still applies.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        extra.emplace_back("SDL_VIDEODRIVER=offscreen");
    if (!std::getenv("SDL_AUDIODRIVER")) extra.emplace_back("SDL_AUDIODRIVER=dummy");
    extra.insert(extra.end(), options.environment.begin(), options.environment.end());
    Spawned spawned;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return spawned;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // If the child kept the read end too, its writes would block on a full pipe, instead of
    // failing, once the parent had closed its own.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> all;
    // The helper becomes argv[0] and the game its first argument, so the pid returned is then the
    // one started as the helper.
    if (options.measurePeak) all.emplace_back(QUILL_PEAK_MEMORY_BINARY);
    all.push_back(binary);
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = Pointers(all);
    timespec now{};
    // The monotonic clock is shared by all processes, so the child can subtract this stamp from
    // its own reading; 12 s and 5 ns is sent as 12000000005.
    clock_gettime(CLOCK_MONOTONIC, &now);
    spawned.at = std::chrono::steady_clock::now();
    extra.push_back(std::string(platform::Timings::LaunchStampVariable) + "=" +
                    std::to_string(static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec));
    std::vector<std::string> environment = EnvironmentWith(extra);
    std::vector<char*> envp = Pointers(environment);
    pid_t pid = -1;
    // Returns an error number rather than setting errno, and does not search PATH, so argv[0] must
    // be a path.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, a reader of the pipe would never see end of file, even
    // after the child had exited.
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        return spawned;
    }
    spawned.pid = pid;
    spawned.stderrFd = pipeFds[0];
    return spawned;
}

std::optional<double> PeakMebibytesIn(const std::string& stderrText) {
    const std::string key = "peak_memory: ";
    // The last match is taken, so earlier output with the same words does not count. "peak_memory:
    // 204800" gives 200.0.
    const size_t at = stderrText.rfind(key);
    if (at == std::string::npos) return std::nullopt;
    return std::atof(stderrText.c_str() + at + key.size()) / 1024.0;  // the helper counts KiB
}

double CpuSecondsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or ')', so fields are
    // counted from the last one.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0.0;
    // After the name: state is field 3, utime 14, stime 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) ticks += std::stod(field);
    }
    // Converts clock ticks to seconds: at 100 ticks per second, 250 user and 50 system ticks make
    // 3.0.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool AcceptsFlag(const std::string& binary, const std::string& flag) {
    // Each binary is asked for its help once per process. A failed start is remembered as empty
    // text, so later questions about that binary also answer false.
    static std::map<std::string, std::string> helpOf;
    auto found = helpOf.find(binary);
    if (found == helpOf.end()) {
        std::string help;
        int fds[2];
        if (pipe(fds) == 0) {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addclose(&actions, fds[0]);
            std::vector<std::string> args = {binary, "--help"};
            std::vector<char*> argv = Pointers(args);
            pid_t pid = -1;
            const bool started =
                posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) == 0;
            posix_spawn_file_actions_destroy(&actions);
            close(fds[1]);
            char buffer[4096];
            // Reads to end of file before waiting below: a child with more help text than the pipe
            // holds would otherwise block, and the wait with it.
            for (ssize_t n; started && (n = read(fds[0], buffer, sizeof buffer)) > 0;)
                help.append(buffer, static_cast<size_t>(n));
            close(fds[0]);
            if (started) waitpid(pid, nullptr, 0);
        }
        found = helpOf.emplace(binary, help).first;
    }
    // A whole flag: "--seed" is not found in "--seeds".
    const std::string& help = found->second;
    // A rejected match does not end the search: in "--seeds --seed" the first hit fails on the 's'
    // and the second succeeds.
    for (size_t at = help.find(flag); at != std::string::npos; at = help.find(flag, at + 1)) {
        const size_t end = at + flag.size();
        if (end == help.size() || !(std::isalnum(static_cast<unsigned char>(help[end])) || help[end] == '-'))
            return true;
    }
    return false;
}

double MillisecondsSince(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // Sorted samples 1, 2, 3, 10 give the mean of indices 1 and 2, which is 2.5.
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Mean(const std::vector<double>& v) {
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const double last = static_cast<double>(v.size() - 1);
    // For 300 samples and p = 0.95 the position is 284.05, so index 284 is returned without
    // interpolation. The clamp keeps a p outside 0..1 within the samples.
    return v[static_cast<size_t>(std::clamp(p * last, 0.0, last))];
}

double ProcessCpuSeconds() {
    rusage usage{};
    // RUSAGE_SELF leaves out child processes, so a spawned game's time has to come from
    // CpuSecondsOf.
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace quill::bench
