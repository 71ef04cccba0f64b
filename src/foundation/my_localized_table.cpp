// Lookups in the world's string tables.
#include "foundation/my_localized_table.h"

#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace quill {

// Looks texts up in the current world's string tables, which are fetched anew on each call, so a
// LocalizedStringTable holds just a name. Without a world or its tables the calls fall back to the
// key, no value or a warning.
std::string LocalizedStringTable::GetLocalizedString(std::string_view key, const platform::LocalVariables& local) const {
    auto* world = platform::World::Current();
    if (!world || !world->HasStrings()) return std::string(key);
    return world->Strings().GetLocalizedString(tableName, key, local);
}

std::optional<std::string> LocalizedStringTable::GetRawString(std::string_view key) const {
    auto* world = platform::World::Current();
    if (!world || !world->HasStrings()) return std::nullopt;
    return world->Strings().GetRaw(tableName, key);
}

void MyLocalizedTable::SetGlobalVariable(const std::string& name, platform::SmartVariable value) {
    auto* world = platform::World::Current();
    // A value set too early is dropped, not queued, so it must be set again.
    if (!world || !world->HasStrings()) {
        platform::log::Warn("No string tables: the global variable '{}' is not kept", name);
        return;
    }
    world->Strings().Global().Set(name, std::move(value));
}

}  // namespace quill
