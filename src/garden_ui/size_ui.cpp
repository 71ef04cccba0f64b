// The size and age labels.
#include "garden_ui/size_ui.h"

#include <fmt/format.h>

#include "foundation/my_localized_table.h"
#include "foundation/time_util.h"
#include "pet/condition/birth.h"
#include "pet/condition/size.h"
#include "platform/scene/object.h"
#include "platform/ui/text_label.h"

namespace quill {

std::string FormatSize(float size) {
    return fmt::format("{:.3f}", size);
}

void SizeUI::OnFirstRun() {
    if (TimeUtil::GetTodaysUnixTime() - Birth::unixTimeOfBirth() > HideAfterSeconds) {
        GetObject().SetActive(false);
        return;
    }
    UpdateSizeUI();
}

void SizeUI::UpdateSizeUI() {
    Size* size = Size::Inst();
    MyLocalizedTable* tables = MyLocalizedTable::Inst();
    if (!size || !sizeText) return;
    const std::string caption = tables ? tables->myUITable.GetLocalizedString(
                                             std::string(platform::EnumName(size->GetCurrentGrowthStage())))
                                       : "";
    sizeText->SetText(caption + " (" + FormatSize(size->CalcSizeNum()) + "cm)");
}

void BirthUI::DisplayBirth() {
    const int64_t days = (TimeUtil::GetTodaysUnixTime() - Birth::unixTimeOfBirth()) / 86400;
    MyLocalizedTable::SetGlobalVariable("numberOfDays", platform::SmartVariable(days));
}

}  // namespace quill
