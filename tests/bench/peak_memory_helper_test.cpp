// The peak-memory helper reports the peak of the command it runs, not that of whoever started it.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr size_t ParentMebibytes = 256;

struct Ended {
    int status = -1;
    long maxrssKib = 0;  // what wait4 said of the process started
    std::string err;     // its standard error
};

Ended RunCommand(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    Ended ended;
    char buffer[512];
    for (ssize_t n; spawned == 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        ended.err.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    if (spawned != 0) return ended;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return ended;
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ended.maxrssKib = usage.ru_maxrss;
    return ended;
}

// The helper's figure in KiB, or -1.
long Reported(const std::string& err) {
    const size_t at = err.rfind("peak_memory: ");
    return at == std::string::npos ? -1 : std::atol(err.c_str() + at + 13);
}

class PeakMemoryHelper : public ::testing::Test {
protected:
    // This process grows well past anything the commands below use, as a benchmark does by drawing frames.
    void SetUp() override {
        ballast_.assign(ParentMebibytes << 20, 1);
        for (size_t i = 0; i < ballast_.size(); i += 4096) ballast_[i] = static_cast<char>(i);
    }
    std::vector<char> ballast_;
};

TEST_F(PeakMemoryHelper, ReportsTheCommandsOwnPeakWhereWait4ReportsTheParents) {
    // Started straight from here, even a shell that does nothing "peaks" at this process's size.
    const Ended direct = RunCommand({"/bin/sh", "-c", "exit 0"});
    ASSERT_EQ(direct.status, 0);
    EXPECT_GE(direct.maxrssKib, static_cast<long>(ParentMebibytes << 10));

    const Ended idle = RunCommand({QUILL_PEAK_MEMORY_PATH, "/bin/sh", "-c", "exit 0"});
    ASSERT_EQ(idle.status, 0) << idle.err;
    EXPECT_GT(Reported(idle.err), 0) << idle.err;
    EXPECT_LT(Reported(idle.err), 16 << 10) << idle.err;

    // A shell holding 40 MB in a variable: its own peak, with nothing of this process's.
    const Ended busy =
        RunCommand({QUILL_PEAK_MEMORY_PATH, "/bin/sh", "-c", "x=$(head -c 40000000 /dev/zero | tr '\\0' a)"});
    ASSERT_EQ(busy.status, 0) << busy.err;
    EXPECT_GT(Reported(busy.err), 38 << 10) << busy.err;
    EXPECT_LT(Reported(busy.err), 200 << 10) << busy.err;
}

TEST_F(PeakMemoryHelper, PassesOnTheCommandsEnd) {
    const Ended failed = RunCommand({QUILL_PEAK_MEMORY_PATH, "/bin/sh", "-c", "exit 3"});
    EXPECT_EQ(failed.status, 3);
    EXPECT_NE(failed.err.find(", exit 3"), std::string::npos) << failed.err;

    const Ended killed = RunCommand({QUILL_PEAK_MEMORY_PATH, "/bin/sh", "-c", "kill -TERM $$"});
    EXPECT_EQ(killed.status, 128 + SIGTERM);
    EXPECT_NE(killed.err.find(", signal 15"), std::string::npos) << killed.err;

    const Ended missing = RunCommand({QUILL_PEAK_MEMORY_PATH, "/no/such/program"});
    EXPECT_EQ(missing.status, 127);
    EXPECT_NE(missing.err.find("cannot start"), std::string::npos) << missing.err;
}

}  // namespace
