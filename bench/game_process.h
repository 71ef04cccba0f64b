// Helpers of the benchmarks that run the real game binary: a returning player's data directory and
// spawning the game with its standard error on a pipe.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quill::bench {

// A fresh data directory (under the temporary directory, named after `tag` and this process) whose store
// says the opening is done, so the game starts straight into the garden.
std::filesystem::path ReturningPlayer(const std::string& tag);

// The same, in the middle of a puzzle: half its pieces placed and points that buy the rest.
std::filesystem::path HalfDonePuzzlePlayer(const std::string& tag);

// Starts `binary` with `args` (after argv[0]), standard output to /dev/null and standard error to the pipe
// whose read end lands in `stderrFd`. SDL's offscreen video driver is used when no display is set, and the
// dummy audio driver unless another is asked for. Returns the child's pid, or -1.
pid_t SpawnGame(const std::string& binary, const std::vector<std::string>& args, int* stderrFd);

}  // namespace quill::bench
