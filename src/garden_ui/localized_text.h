// LocalizedText: keeps a text label showing a localized entry, formatted with its own and global variables.
#pragma once

#include <string>

#include "platform/l10n/string_tables.h"
#include "platform/scene/component.h"

namespace quill {

class LocalizedText : public platform::Component {
public:
    std::string table = "ui";
    std::string key;
    platform::LocalVariables variables;

    // Writes the text now (it is also refreshed every frame, so global variables show as they change).
    void Refresh();

protected:
    void OnFirstRun() override { Refresh(); }
    void OnFrame() override { Refresh(); }
};

}  // namespace quill
