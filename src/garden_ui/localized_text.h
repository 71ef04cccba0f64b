// LocalizedText: keeps a text label showing a localized entry, formatted with its own and global variables.
#pragma once

#include <cstdint>
#include <string>

#include "platform/l10n/string_tables.h"
#include "platform/scene/component.h"

namespace quill {

class LocalizedText : public platform::Component {
public:
    std::string table = "ui";
    std::string key;
    platform::LocalVariables variables;

    // Writes the text now. It is also rewritten in any frame after the global variables changed, so texts
    // such as the age follow them; call Refresh after changing `variables` or `key`.
    void Refresh();

protected:
    void OnFirstRun() override { Refresh(); }
    void OnFrame() override;

private:
    uint64_t shownVersion_ = ~uint64_t{0};
};

}  // namespace quill
