// MyLocalizedTable: the four localized string tables the game's texts come from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/l10n/string_tables.h"
#include "platform/scene/singleton_component.h"

namespace quill {

// A reference to one named table of the world's string tables.
struct LocalizedStringTable {
    std::string tableName;

    // The smart-formatted text of `key` (the key itself when the world has no string tables).
    std::string GetLocalizedString(std::string_view key, const platform::LocalVariables& local = {}) const;
    std::optional<std::string> GetRawString(std::string_view key) const;
};

class MyLocalizedTable : public platform::SingletonComponent<MyLocalizedTable> {
public:
    LocalizedStringTable myUITable{"ui"};
    LocalizedStringTable myOpeningTable{"opening"};
    LocalizedStringTable myCommonTable{"common"};
    LocalizedStringTable myNotificationTable{"notification"};

    // The variable group "global" that texts read as {name} or {global.name}.
    static void SetGlobalVariable(const std::string& name, platform::SmartVariable value);
};

}  // namespace quill
