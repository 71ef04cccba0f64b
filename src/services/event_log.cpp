// The analytics event log, kept per world.
#include "services/event_log.h"

#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace quill {
namespace {
// The live world's record, so each test's world starts empty.
struct EventLogEntries {
    std::vector<EventLog::Entry> entries;
};
// Without a live world the fallback list is emptied on every call, so an event added then is gone
// by the next read and Recent gives an empty list.
std::vector<EventLog::Entry>& Entries() {
    static std::vector<EventLog::Entry> noWorld;
    platform::World* world = platform::World::Current();
    if (!world) {
        noWorld.clear();
        return noWorld;
    }
    return world->Get<EventLogEntries>().entries;
}
void Add(EventLog::Entry::Kind kind, std::string_view name) {
    auto& e = Entries();
    // Entries stay oldest first: at 256 the front one is dropped before the new one goes in, so
    // the list never grows past 256.
    if (e.size() >= 256) e.erase(e.begin());
    e.push_back({kind, std::string(name)});
}
}  // namespace

void EventLog::Analytics(std::string_view name) {
    platform::log::Info("analytics: {}", name);
    Add(Entry::Kind::Analytics, name);
}

const std::vector<EventLog::Entry>& EventLog::Recent() {
    return Entries();
}

int EventLog::Count(Entry::Kind kind, std::string_view name) {
    int n = 0;
    // Each comparison adds 0 or 1, so only entries matching in both kind and name count.
    for (const auto& e : Entries()) n += e.kind == kind && e.name == name;
    return n;
}

void EventLog::Clear() {
    Entries().clear();
}

}  // namespace quill
