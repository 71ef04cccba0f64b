// Analytics and crash reports behind the interface an analytics SDK has: a dependency check that may answer
// on another thread, events with text parameters, and the crash reporter's log.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quill::platform {

// The SDK's predefined event and parameter names.
namespace AnalyticsNames {
inline constexpr std::string_view EventAppOpen = "app_open";
inline constexpr std::string_view EventLevelUp = "level_up";
inline constexpr std::string_view EventSelectContent = "select_content";
inline constexpr std::string_view ParameterLevelName = "level_name";
inline constexpr std::string_view ParameterNumberOfNights = "number_of_nights";
inline constexpr std::string_view ParameterLevel = "level";
inline constexpr std::string_view ParameterContentType = "content_type";
}  // namespace AnalyticsNames

struct AnalyticsParameter {
    std::string name;
    std::string value;  // numbers as their decimal text
    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

struct AnalyticsEvent {
    int64_t unixTime = 0;
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

enum class AnalyticsDependencyStatus { Available, UnavailableMissing, UnavailableUpdating, UnavailableOther };

class Analytics {
public:
    using DependencyAnswer = std::function<void(AnalyticsDependencyStatus)>;
    virtual ~Analytics() = default;
    // Checks (and where it can, fixes) what the SDK needs; `answer` may be called on another thread.
    virtual void CheckAndFixDependencies(DependencyAnswer answer) = 0;
    virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
    // A line for the crash reporter's log, sent with the next crash report.
    virtual void CrashLog(std::string_view line) = 0;
};

}  // namespace quill::platform
