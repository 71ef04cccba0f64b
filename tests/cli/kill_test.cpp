// The real binary killed (SIGKILL) at random moments of start-up, the opening and scripted play: the file
// always passes its integrity check and every value flushed before the kill is still there.
// QUILL_KILL_RUNS sets the number of runs (default 24); QUILL_KILL_SEED repeats a series.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/player_prefs_keys.h"
#include "platform/sdk/desktop_analytics.h"
#include "platform/sdk/local_notifications.h"
#include "platform/store/durable_file.h"
#include "platform/store/settings_store.h"
#include "test_support.h"

extern char** environ;

namespace quill {
namespace {

namespace fs = std::filesystem;
using quill::testing::TempDir;

constexpr int64_t ClockStart = 1'800'000'000;
constexpr int64_t SeededLastPlay = ClockStart - 100;

// Feeding, stroking, a drag, and two trips to the background of 600 s and 1200 s.
constexpr const char* Script =
    "frames 20\n"
    "tap 540 300\ntap 540 300\ntap 350 1730\nseconds 2\n"
    "background 600\n"
    "tap 730 1730\ndrag 540 1000 560 1000 1.5\nseconds 1\n"
    "background 1200\n"
    "tap 540 300\nframes 30\ntap 350 1730\nseconds 2\nquit\n";

int RunCount() {
    const char* runs = std::getenv("QUILL_KILL_RUNS");
    return runs && *runs ? std::max(1, std::atoi(runs)) : 24;
}

std::string One(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string out = "<none>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt, 0);
        out = text ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(stmt);
    return out;
}

struct KillRun {
    TempDir dir;
    bool seeded = false;
    int killAfterMs = 0;
    pid_t pid = -1;
};

void Seed(const fs::path& dir) {
    platform::SettingsStore store(dir, ClockStart);
    store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
    store.SetString(PlayerPrefsKeys::name, "Pip");
    store.SetInt(PlayerPrefsKeys::level, 3);
    store.SetInt(PlayerPrefsKeys::lovePoint, 40);
    store.SetInt(PlayerPrefsKeys::stomach, 60);
    store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, ClockStart - 86400 * 9);
    store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, SeededLastPlay);
    store.SetString(PlayerPrefsKeys::myItemKeys, "kept as written");
    ASSERT_TRUE(store.Save());
}

pid_t Spawn(const fs::path& dir) {
    const std::string script = (dir / "play.txt").string(), log = (dir / "log.txt").string();
    std::ofstream(script) << Script;
    std::vector<std::string> args = {
        QUILL_BIN_PATH, "--headless", "--data-dir",    (dir / "data").string(),
        "--script",     script,       "--clock-start", std::to_string(ClockStart),
        "--seed",       "3"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

size_t Count(const fs::path& file, const std::string& text) {
    std::ifstream in(file);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
    return n;
}

void Check(const KillRun& run) {
    SCOPED_TRACE(::testing::Message() << (run.seeded ? "seeded" : "fresh") << " run killed after "
                                      << run.killAfterMs << " ms, log " << (run.dir.Path() / "log.txt"));
    const fs::path data = run.dir.Path() / "data";
    // A fresh game killed within its first milliseconds may not have made its data directory (or file) yet.
    if (!run.seeded && !fs::exists(data / "settings.db")) return;
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    }
    sqlite3* db = nullptr;
    // Opened as the next start opens it: read-write, so a write-ahead log left by the kill is recovered (a
    // read-only connection cannot recover one that has no shared-memory file yet).
    ASSERT_EQ(sqlite3_open_v2((data / "settings.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(One(db, "PRAGMA integrity_check"), "ok");
    const auto value = [&](const char* key) {
        return One(db, std::string("SELECT value FROM prefs WHERE key = '") + key + "'");
    };
    if (run.seeded) {
        // Nothing in the script touches these: they must be exactly as seeded, the flag above all.
        EXPECT_EQ(value(PlayerPrefsKeys::openingIsCompleted), "1");
        EXPECT_EQ(value(PlayerPrefsKeys::name), "Pip");
        EXPECT_EQ(value(PlayerPrefsKeys::level), "3");
        EXPECT_EQ(value(PlayerPrefsKeys::unixTimeOfBirth), std::to_string(ClockStart - 86400 * 9));
        EXPECT_EQ(value(PlayerPrefsKeys::myItemKeys), "kept as written");
        EXPECT_GE(std::stoll(value(PlayerPrefsKeys::lovePoint)), 40);
        // Each return from the background logs the feeling counter, after the departure was flushed.
        const size_t logged =
            Count(run.dir.Path() / "log.txt", "FeelingElapsed");  // start-up, then each return
        const size_t returns = logged > 0 ? logged - 1 : 0;
        const int64_t lastPlay = std::stoll(value(PlayerPrefsKeys::unixTimeOfLastPlay));
        if (returns >= 1) {
            EXPECT_GT(lastPlay, SeededLastPlay);
        }
        if (returns >= 2) {
            EXPECT_GE(lastPlay, ClockStart + 600);
        }
    } else if (value(PlayerPrefsKeys::openingIsCompleted) == "1") {
        EXPECT_NE(value(PlayerPrefsKeys::unixTimeOfBirth), "<none>");
    }
    sqlite3_close(db);
    // The reminder schedule is the old one or the new one, and every analytics line is whole.
    bool damaged = false;
    platform::DesktopNotifications::ReadSchedule(platform::DesktopNotifications::FileIn(data), &damaged);
    EXPECT_FALSE(damaged);
    if (auto events = platform::ReadWholeFile(platform::DesktopAnalytics::EventsFileIn(data))) {
        EXPECT_TRUE(events->empty() || events->back() == '\n');
        std::istringstream lines(*events);
        std::string line;
        platform::AnalyticsEvent e;
        while (std::getline(lines, line))
            EXPECT_TRUE(platform::DesktopAnalytics::ParseEventLine(line, e)) << line;
    }
    platform::SettingsStore reopened(data, ClockStart);
    EXPECT_FALSE(reopened.MovedAsideTo().has_value());
    EXPECT_TRUE(reopened.UnreadableKeys().empty());
    EXPECT_FALSE(reopened.IsReadOnly());
}

TEST(KillTest, AKilledGameNeverLosesAFlushedValueOrDamagesItsFile) {
    const char* seedText = std::getenv("QUILL_KILL_SEED");
    const unsigned seed =
        seedText && *seedText ? static_cast<unsigned>(std::atoi(seedText)) : std::random_device{}();
    RecordProperty("seed", static_cast<int>(seed));
    std::mt19937 rng(seed);
    const int runs = RunCount();
    constexpr int Parallel = 6;
    for (int first = 0; first < runs; first += Parallel) {
        std::vector<std::unique_ptr<KillRun>> batch;
        for (int i = first; i < std::min(runs, first + Parallel); ++i) {
            auto run = std::make_unique<KillRun>();
            run->seeded = i % 3 != 0;
            // Most kills land in start-up and early play, some after the script is done.
            run->killAfterMs = static_cast<int>(std::uniform_int_distribution<int>(5, 2500)(rng));
            if (run->seeded) Seed(run->dir.Path() / "data");
            batch.push_back(std::move(run));
        }
        const auto start = std::chrono::steady_clock::now();
        for (auto& run : batch) run->pid = Spawn(run->dir.Path());
        for (auto& run : batch) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(run->killAfterMs));
            kill(run->pid, SIGKILL);
        }
        for (auto& run : batch) {
            int status = 0;
            waitpid(run->pid, &status, 0);
            Check(*run);
        }
    }
    std::printf("kill test: %d runs, seed %u (QUILL_KILL_SEED repeats them)\n", runs, seed);
}

}  // namespace
}  // namespace quill
