// The size and age labels.
#include "garden_ui/size_ui.h"

#include <algorithm>

#include <fmt/format.h>

#include "foundation/my_localized_table.h"
#include "pet/condition/birth.h"
#include "pet/condition/size.h"
#include "platform/scene/object.h"
#include "platform/ui/text_label.h"

namespace quill {

// Writes the size label's text and decides at start-up whether the label shows at all. The age is
// checked only in ShowForAge; coming back to the foreground goes straight to UpdateSizeUI, which
// refreshes the text and leaves visibility alone.
std::string FormatSize(float size) {
    return fmt::format("{:.3f}", size);
}

void SizeUI::OnFirstRun() {
    ShowForAge();
}

void SizeUI::ShowForAge() {
    // The limit is inclusive: 110 days are 9,504,000 s, so the last second of day 109 still shows
    // the label.
    const bool shown = Birth::GetElapsedSecondsFromBirth() <= HideAfterSeconds;
    GetObject().SetActive(shown);
    if (shown) UpdateSizeUI();
}

void SizeUI::UpdateSizeUI() {
    Size* size = Size::Inst();
    MyLocalizedTable* tables = MyLocalizedTable::Inst();
    if (!size || !sizeText) return;
    // Missing tables only empty the caption; the size in brackets is still written.
    const std::string caption = tables ? tables->myUITable.GetLocalizedString(
                                             std::string(platform::EnumName(size->GetCurrentGrowthStage())))
                                       : "";
    sizeText->SetText(caption + " (" + FormatSize(size->CalcSizeNum()) + "cm)");
}

void BirthUI::DisplayBirth() {
    // A clock set back before the birth shows day 0, not a negative age (Size logs it).
    const int64_t days = std::max<int64_t>(0, Birth::GetElapsedNumberOfDaysFromBirth());
    MyLocalizedTable::SetGlobalVariable("numberOfDays", platform::SmartVariable(days));
}

}  // namespace quill
