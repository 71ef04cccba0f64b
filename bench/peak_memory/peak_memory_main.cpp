// quill_peak_memory COMMAND [ARGS...]: runs the command and reports the peak resident memory of that
// command alone.
//
// A process started from a larger one (posix_spawn, or fork and exec) carries that one's peak into its own
// count: at exec the kernel folds the peak of the memory it replaces into the new program's, and what wait4
// reports as ru_maxrss includes it. A benchmark that has drawn frames of its own would so report its own
// peak for every game it starts. This helper is started fresh, stays under a few MiB, and starts the
// command from there, so the figure it reports is the command's own.
//
// The command inherits standard input, output and error and the environment. When it ends, one line goes
// to standard error: "peak_memory: <KiB> KiB, exit <status>" (or "..., signal <number>"). Exits with the
// command's status, 128 + the signal that ended it, or 127 when it could not be started.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

extern char** environ;

namespace {

pid_t child = -1;

// A stop asked of the helper is meant for the command.
void Forward(int signal) {
    if (child > 0) kill(child, signal);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    struct sigaction forward {};
    forward.sa_handler = Forward;
    sigemptyset(&forward.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &forward, nullptr);
    const int spawned = posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ);
    if (spawned != 0) {
        std::fprintf(stderr, "peak_memory: cannot start %s: %s\n", argv[1], std::strerror(spawned));
        return 127;
    }
    int status = 0;
    rusage usage{};
    pid_t waited = -1;
    while ((waited = wait4(child, &status, 0, &usage)) < 0 && errno == EINTR) {
    }
    if (waited != child) {
        std::fprintf(stderr, "peak_memory: lost %s: %s\n", argv[1], std::strerror(errno));
        return 127;
    }
    // ru_maxrss is in KiB on Linux.
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "peak_memory: %ld KiB, signal %d\n", usage.ru_maxrss, WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    std::fprintf(stderr, "peak_memory: %ld KiB, exit %d\n", usage.ru_maxrss, WEXITSTATUS(status));
    return WEXITSTATUS(status);
}
