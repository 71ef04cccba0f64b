// spdlog-backed console output plus the in-memory ring of recent lines.
#include "platform/log/log.h"
#include <cctype>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace quill::platform::log {
namespace {

// Sends each log line to a coloured stderr logger and keeps a copy in a bounded ring. Write does
// both, taking the mutex only for the ring. The logger, ring and mutex are function-local statics
// built on first use, so logging needs no set-up call. SetConsoleLevel filters the console alone:
// the ring still receives the lines it hides.
std::deque<Line>& Ring() {
    static std::deque<Line> ring;
    return ring;
}

spdlog::logger& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("quill");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warn:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

// The window may open on the main thread while the first scene is built on another; both log.
std::mutex& RingMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void Write(Level level, std::string_view text) {
    // The text goes in as an argument, not as the format, so braces in it print as they are.
    Console().log(ToSpd(level), "{}", text);
    const std::lock_guard<std::mutex> lock(RingMutex());
    auto& ring = Ring();
    ring.push_back(Line{level, std::string(text)});
    while (ring.size() > RecentLineCapacity) ring.pop_front();
}

const std::deque<Line>& RecentLines() {
    return Ring();
}
// With a limit of 3, "ab\ncd" becomes "ab?...": the cut comes first, then the newline is replaced,
// and the dots are added on top of the limit.
std::string Printable(std::string_view text, size_t limit) {
    std::string out;
    for (char c : text.substr(0, limit)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    if (text.size() > limit) out += "...";
    return out;
}

void ClearRecentLines() {
    const std::lock_guard<std::mutex> lock(RingMutex());
    Ring().clear();
}
void SetConsoleLevel(Level level) {
    Console().set_level(ToSpd(level));
}

}  // namespace quill::platform::log
