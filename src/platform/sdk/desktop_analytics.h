// The desktop's analytics stand-in: every event appended to a local JSON-lines file.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdk/analytics.h"

namespace quill::platform {

// The desktop's stand-in. Every event is one JSON object a line in `eventsFile` (`{"time": unix, "event":
// name, "params": {...}}`), appended in one write so a kill leaves every earlier line whole; crash-log lines
// go to `crashFile` the same way. At start a damaged events file (a line that is not such an object, or a
// torn last line) is moved aside and its good lines carried into a fresh one. Empty paths keep everything in
// memory only. The dependency check answers Available from a worker thread, as an SDK's may.
class DesktopAnalytics final : public Analytics {
public:
    DesktopAnalytics(std::filesystem::path eventsFile, std::filesystem::path crashFile,
                     std::function<int64_t()> nowUnix);
    ~DesktopAnalytics() override;

    void CheckAndFixDependencies(DependencyAnswer answer) override;
    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
    void CrashLog(std::string_view line) override;

    // What this run logged (tests, the debug read-out).
    std::vector<AnalyticsEvent> Logged() const;
    std::vector<std::string> CrashLines() const;

    // Past this size a start rolls the events file over to `<file>.1`.
    static constexpr uintmax_t MaxEventsFileBytes = 1 << 20;

    static std::filesystem::path EventsFileIn(const std::filesystem::path& dataDir);
    static std::filesystem::path CrashFileIn(const std::filesystem::path& dataDir);
    // One line of the events file, or false when `line` is not one.
    static bool ParseEventLine(std::string_view line, AnalyticsEvent& out);
    static std::string EventLine(const AnalyticsEvent& event);

private:
    void RepairEventsFile();

    std::filesystem::path eventsFile_, crashFile_;
    std::function<int64_t()> now_;
    mutable std::mutex mutex_;
    std::vector<AnalyticsEvent> logged_;
    std::vector<std::string> crashLines_;
    std::vector<std::thread> checks_;
};

}  // namespace quill::platform
