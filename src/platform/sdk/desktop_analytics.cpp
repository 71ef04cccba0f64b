// The desktop analytics stand-in: events appended to a JSON-lines file, crash-log lines beside it.
#include "platform/sdk/desktop_analytics.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log/log.h"
#include "platform/store/durable_file.h"

namespace quill::platform {

// Keeps every event of the run in memory and, when a file is given, appends it there as one JSON
// line; crash-log lines take the same path as plain text. The constructor repairs or rolls over
// the events file before anything can be logged, using the parser that mirrors the line writer to
// decide which lines are whole. One mutex guards the two in-memory lists and nothing else, and
// file writes happen outside it. Dependency checks run on threads that the destructor joins.
DesktopAnalytics::DesktopAnalytics(std::filesystem::path eventsFile, std::filesystem::path crashFile,
                                   std::function<int64_t()> nowUnix)
    : eventsFile_(std::move(eventsFile)), crashFile_(std::move(crashFile)), now_(std::move(nowUnix)) {
    if (!eventsFile_.empty()) RepairEventsFile();
}

DesktopAnalytics::~DesktopAnalytics() {
    // Destroying a joinable std::thread ends the process, so each check is waited for. An answer
    // still running holds up destruction until it returns.
    for (auto& t : checks_) t.join();
}

std::filesystem::path DesktopAnalytics::EventsFileIn(const std::filesystem::path& dataDir) {
    return dataDir / "events.jsonl";
}
std::filesystem::path DesktopAnalytics::CrashFileIn(const std::filesystem::path& dataDir) {
    return dataDir / "crash-log.txt";
}

// Parameters become keys of a JSON object, so a repeated name keeps its last value, and reading
// back gives them in key order: "level", "content_type" returns as "content_type", "level". Line
// breaks inside a value are escaped, which keeps an event on one line.
std::string DesktopAnalytics::EventLine(const AnalyticsEvent& event) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& p : event.parameters) params[p.name] = p.value;
    const nlohmann::json j = {{"time", event.unixTime}, {"event", event.name}, {"params", params}};
    // Invalid UTF-8 in a name or value is replaced, so the line always parses.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// On false, `out` may already hold part of the event, so callers must ignore it.
bool DesktopAnalytics::ParseEventLine(std::string_view line, AnalyticsEvent& out) {
    try {
        const nlohmann::json j = nlohmann::json::parse(line);
        // Each key is checked with contains() before it is indexed, because operator[] on a const
        // object must not be given a missing key. A time such as 12.0 is refused, since it is not
        // stored as an integer.
        if (!j.is_object() || !j.contains("time") || !j["time"].is_number_integer() || !j.contains("event") ||
            !j["event"].is_string() || !j.contains("params") || !j["params"].is_object()) {
            return false;
        }
        out.unixTime = j["time"].get<int64_t>();
        out.name = j["event"].get<std::string>();
        out.parameters.clear();
        for (const auto& [k, v] : j["params"].items()) {
            if (!v.is_string()) return false;
            out.parameters.push_back({k, v.get<std::string>()});
        }
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

void DesktopAnalytics::RepairEventsFile() {
    // The file only grows: past a size it is kept as the one older file and a new one begins, so a start
    // never reads much.
    std::error_code ec;
    // On an error file_size returns the largest value, which passes the comparison; the `ec` test
    // keeps a missing file from being rolled over.
    if (std::filesystem::file_size(eventsFile_, ec) > MaxEventsFileBytes && !ec) {
        std::filesystem::path older = eventsFile_;
        older += ".1";
        std::filesystem::rename(eventsFile_, older, ec);
        if (ec) log::Warn("Analytics: {} could not be rolled over: {}", eventsFile_.string(), ec.message());
        return;
    }
    auto bytes = ReadWholeFile(eventsFile_);
    if (!bytes || bytes->empty()) return;
    std::string good;
    // A last line without its newline counts as damage even if it parses. Such a line is still
    // kept below and gains its newline in the rewritten file.
    bool damaged = bytes->back() != '\n';
    std::istringstream lines(*bytes);
    std::string line;
    int kept = 0;
    while (std::getline(lines, line)) {
        AnalyticsEvent e;
        if (ParseEventLine(line, e)) {
            good += line;
            good += '\n';
            ++kept;
        } else {
            damaged = true;
        }
    }
    if (!damaged) return;
    // The original is moved away before the good lines are written, so the damaged bytes remain
    // available. If the move fails, nothing is rewritten.
    auto moved = SetAside(eventsFile_, now_());
    if (!moved) {
        log::Error("Analytics: {} is damaged and cannot be moved aside; events go on after it",
                   eventsFile_.string());
        return;
    }
    std::string error;
    if (!WriteFileAtomically(eventsFile_, good, &error)) log::Error("Analytics: {}", error);
    log::Error("Analytics: {} was damaged; moved aside as {}, its {} whole events carried over",
               eventsFile_.string(), moved->filename().string(), kept);
}

void DesktopAnalytics::CheckAndFixDependencies(DependencyAnswer answer) {
    // The answer runs on the new thread, possibly before this call returns, so it must not rely on
    // the caller's thread.
    checks_.emplace_back([a = std::move(answer)] { a(AnalyticsDependencyStatus::Available); });
}

void DesktopAnalytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    AnalyticsEvent event{now_(), std::string(name), {parameters.begin(), parameters.end()}};
    if (!eventsFile_.empty()) {
        std::string error;
        if (!AppendLine(eventsFile_, EventLine(event), false, &error)) log::Warn("Analytics: {}", error);
    }
    std::lock_guard lock(mutex_);
    // Reached even when the append failed, so the in-memory list does not depend on the disk.
    logged_.push_back(std::move(event));
}

void DesktopAnalytics::CrashLog(std::string_view line) {
    if (!crashFile_.empty()) {
        std::string error;
        if (!AppendLine(crashFile_, line, false, &error)) log::Warn("Crash log: {}", error);
    }
    std::lock_guard lock(mutex_);
    crashLines_.emplace_back(line);
}

std::vector<AnalyticsEvent> DesktopAnalytics::Logged() const {
    // The copy is made under the lock, so the caller can walk it while other events are being
    // logged.
    std::lock_guard lock(mutex_);
    return logged_;
}

std::vector<std::string> DesktopAnalytics::CrashLines() const {
    std::lock_guard lock(mutex_);
    return crashLines_;
}

}  // namespace quill::platform
