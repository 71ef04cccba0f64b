// Logging for engine and game: leveled lines to the console and a ring buffer the debug read-out shows.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace quill::platform::log {

enum class Level { Debug, Info, Warn, Error };

struct Line {
    Level level;
    std::string text;
};

void Write(Level level, std::string_view text);

template <typename... Args>
void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Warn(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Warn, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

// The most recent lines (oldest first), kept for the on-screen debug read-out and for tests.
const std::deque<Line>& RecentLines();
void ClearRecentLines();

// Outside text for a log line: cut to `limit` bytes ("..." after), non-printable bytes as '?', so it cannot
// forge lines.
std::string Printable(std::string_view text, size_t limit);
// Lines kept in the ring buffer before the oldest is dropped.
inline constexpr size_t RecentLineCapacity = 200;

// Quiet mode keeps the console to warnings and errors (tests and scripted runs).
void SetConsoleLevel(Level level);

}  // namespace quill::platform::log
