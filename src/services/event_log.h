// EventLog: the game's one door to analytics; events go to the world's analytics service and are remembered.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/analytics.h"

namespace quill {

struct EventLog {
    struct Entry {
        enum class Kind { Analytics } kind;
        std::string name;
        std::vector<platform::AnalyticsParameter> parameters;
    };
    // Sent to the analytics service, logged, and remembered in the live world (the last 256), so
    // play-throughs can see what was sent.
    static void Analytics(std::string_view name);
    static void Analytics(std::string_view name, std::string_view parameterName, std::string_view value);
    static void Analytics(std::string_view name, std::vector<platform::AnalyticsParameter> parameters);
    static const std::vector<Entry>& Recent();
    static int Count(Entry::Kind kind, std::string_view name);
    static void Clear();
};

}  // namespace quill
