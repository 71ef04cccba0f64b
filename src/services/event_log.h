// EventLog: where sound effects and analytics events go until the sound and analytics services take them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct EventLog {
    struct Entry {
        enum class Kind { SoundEffect, Analytics } kind;
        std::string name;
    };
    // Logged and remembered in the live world (the last 256), so play-throughs can see what would have
    // sounded or been sent.
    static void SoundEffect(std::string_view name);
    static void Analytics(std::string_view name);
    static const std::vector<Entry>& Recent();
    static int Count(Entry::Kind kind, std::string_view name);
    static void Clear();
};

}  // namespace quill
