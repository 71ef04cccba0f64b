// Running the real game binary from a benchmark.
#include "game_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "minigames/puzzle/piece_key.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/time/device_clock.h"

extern char** environ;

namespace quill::bench {

std::filesystem::path ReturningPlayer(const std::string& tag) {
    using namespace quill::platform;
    auto dir = std::filesystem::temp_directory_path() / ("quill-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    WorldOptions options;
    options.store = std::make_unique<SettingsStore>(dir, SystemClock().NowUnixSeconds());
    World world(std::move(options));
    PlayerPrefsUtils::SaveBool(PlayerPrefsKeys::openingIsCompleted, true);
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
    for (int i = 0; i < PieceKeyCount / 2; ++i) progress[static_cast<PieceKey>(i)] = true;
    PlayerPrefsUtils::SaveDict(PlayerPrefsKeys::myPuzzleProgress, progress);
    world.Store().SetInt(PlayerPrefsKeys::myPiecePoint, PieceKeyCount / 2);
    world.Store().Save();
    return dir;
}

pid_t SpawnGame(const std::string& binary, const std::vector<std::string>& args, int* stderrFd) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> all = {binary};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    *stderrFd = pipeFds[0];
    return pid;
}

}  // namespace quill::bench
