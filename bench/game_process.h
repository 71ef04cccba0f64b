// Helpers of the benchmarks that run the real game binary: a returning player's data directory, spawning
// the game with its standard error on a pipe, and reading what the kernel counts of it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quill::bench {

// A fresh data directory (under the temporary directory, named after `tag` and this process) whose store
// says the opening is done, so the game starts straight into the garden, and owns every butterfly and bird
// (all flying: the garden at its busiest; a build without them has none to show).
std::filesystem::path ReturningPlayer(const std::string& tag);

// The same at level 55, where the garden shows every one of its objects.
std::filesystem::path FullGardenPlayer(const std::string& tag);

// The same, in the middle of a puzzle: half its pieces placed and points that buy the rest.
std::filesystem::path HalfDonePuzzlePlayer(const std::string& tag);

struct SpawnOptions {
    // Started through the peak-memory helper, which prints the game's own peak (see PeakMebibytesIn): a
    // child spawned straight from the benchmark reports at least the benchmark's peak.
    bool measurePeak = false;
    // Extra environment entries ("NAME=value") for the child, over this process's environment.
    std::vector<std::string> environment;
};

struct Spawned {
    pid_t pid = -1;
    int stderrFd = -1;                         // read end of the child's standard error
    std::chrono::steady_clock::time_point at;  // the moment just before the spawn
};

// Starts `binary` with `args` (after argv[0]), standard output to /dev/null and standard error to a
// pipe. SDL's offscreen video driver is used when no display is set, and the dummy audio driver unless
// another is asked for. The spawn moment goes down to the game (QUILL_LAUNCHED_AT_NS), so its "after exec"
// times are exact rather than rounded to the kernel's clock ticks. pid is -1 when nothing started.
Spawned SpawnGame(const std::string& binary, const std::vector<std::string>& args,
                  const SpawnOptions& options = {});

// The game's own peak resident memory as the helper reported it in `stderrText`, if it did.
std::optional<double> PeakMebibytesIn(const std::string& stderrText);

// User + system CPU seconds of every thread of the running process `pid` so far (from /proc); negative
// when it cannot be read.
double CpuSecondsOf(pid_t pid);

// Whether `binary --help` mentions `flag`: older builds refuse flags they do not know.
bool AcceptsFlag(const std::string& binary, const std::string& flag);

double MillisecondsSince(std::chrono::steady_clock::time_point from);

// The middle value (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> values);
// The arithmetic mean; 0 for none.
double Mean(const std::vector<double>& values);
// The value at fraction `p` (0..1) of the sorted values, rounded down to a sample; 0 for none.
double Percentile(std::vector<double> values, double p);
// User + system CPU seconds of every thread of this process (a driver's own threads included).
double ProcessCpuSeconds();

}  // namespace quill::bench
