// Localized labels.
#include "garden_ui/localized_text.h"

#include "foundation/my_localized_table.h"
#include "platform/scene/object.h"
#include "platform/ui/text_label.h"

namespace quill {

void LocalizedText::Refresh() {
    auto* label = GetObject().GetComponent<platform::TextLabel>();
    if (!label || key.empty()) return;
    label->SetText(LocalizedStringTable{table}.GetLocalizedString(key, variables));
}

}  // namespace quill
