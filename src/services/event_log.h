// EventLog: where analytics events go until the analytics service takes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct EventLog {
    struct Entry {
        enum class Kind { Analytics } kind;
        std::string name;
    };
    // Logged and remembered in the live world (the last 256), so play-throughs can see what would have
    // been sent.
    static void Analytics(std::string_view name);
    static const std::vector<Entry>& Recent();
    static int Count(Entry::Kind kind, std::string_view name);
    static void Clear();
};

}  // namespace quill
