// The analytics event log, kept per world.
#include "services/event_log.h"

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace quill {
namespace {
// The live world's record, so each test's world starts empty.
struct EventLogEntries {
    std::vector<EventLog::Entry> entries;
};
// Returns the store by reference, so callers append to or clear the live world's own record. With
// no world the static fallback is emptied on each call, so an entry added then is gone by the next
// call and Recent() gives an empty list.
std::vector<EventLog::Entry>& Entries() {
    static std::vector<EventLog::Entry> noWorld;
    platform::World* world = platform::World::Current();
    if (!world) {
        noWorld.clear();
        return noWorld;
    }
    return world->Get<EventLogEntries>().entries;
}
void Add(EventLog::Entry::Kind kind, std::string_view name,
         std::vector<platform::AnalyticsParameter> parameters) {
    auto& e = Entries();
    // With 256 entries held, the oldest is dropped before the new one goes in, so the record never
    // grows past 256 and stays in the order of sending.
    if (e.size() >= 256) e.erase(e.begin());
    e.push_back({kind, std::string(name), std::move(parameters)});
}
}  // namespace

void EventLog::Analytics(std::string_view name) {
    Analytics(name, std::vector<platform::AnalyticsParameter>{});
}

void EventLog::Analytics(std::string_view name, std::string_view parameterName, std::string_view value) {
    Analytics(name, {{std::string(parameterName), std::string(value)}});
}

void EventLog::Analytics(std::string_view name, std::vector<platform::AnalyticsParameter> parameters) {
    std::string shown;
    for (const auto& p : parameters) shown += fmt::format(" {}={}", p.name, p.value);
    platform::log::Info("analytics: {}{}", name, shown);
    if (platform::World* world = platform::World::Current()) {
        if (auto* service = world->TryGet<platform::Analytics>()) service->LogEvent(name, parameters);
    }
    // The parameters are moved only here, after the log line and the service have read them.
    Add(Entry::Kind::Analytics, name, std::move(parameters));
}

// The reference points into the live store: a later event can shift or reallocate it, so copy
// whatever must outlast the next call.
const std::vector<EventLog::Entry>& EventLog::Recent() {
    return Entries();
}

int EventLog::Count(Entry::Kind kind, std::string_view name) {
    int n = 0;
    // Each comparison adds 0 or 1. Only remembered entries are counted, so the result stops at 256
    // however many events were sent.
    for (const auto& e : Entries()) n += e.kind == kind && e.name == name;
    return n;
}

void EventLog::Clear() {
    Entries().clear();
}

}  // namespace quill
