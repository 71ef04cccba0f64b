// Localized labels.
#include "garden_ui/localized_text.h"

#include "foundation/my_localized_table.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/text_label.h"

namespace quill {

namespace {
// Rewrites a label when the global variables' version differs from the one noted at its last
// refresh; a world without strings counts as version 0.
uint64_t GlobalVersion(platform::World& world) {
    return world.HasStrings() ? world.Strings().Global().Version() : 0;
}
}  // namespace

void LocalizedText::OnFrame() {
    if (GlobalVersion(GetWorld()) != shownVersion_) Refresh();
}

void LocalizedText::Refresh() {
    // Noted before the early return, so a missing label or empty key is not retried each frame.
    shownVersion_ = GlobalVersion(GetWorld());
    auto* label = GetObject().GetComponent<platform::TextLabel>();
    if (!label || key.empty()) return;
    label->SetText(LocalizedStringTable{table}.GetLocalizedString(key, variables));
}

}  // namespace quill
