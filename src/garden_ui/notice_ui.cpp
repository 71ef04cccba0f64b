// The growth notice.
#include "garden_ui/notice_ui.h"

#include "foundation/math_utils.h"
#include "garden_ui/localized_text.h"
#include "pet/condition/growth_size_logger.h"
#include "platform/device/platform.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/rect_transform.h"

namespace quill {

using platform::Routine;
using platform::Wait;

// Parks the notice off-screen, then at launch or on a return to the foreground starts a routine
// that slides it in, holds it and slides it out. The routine ends early when the logger has no
// growth to show.
void NoticeUI::OnCreate() {
    if (!rectTransform && noticeComponent)
        rectTransform = noticeComponent->GetComponent<platform::RectTransform>();
    if (rectTransform) rectTransform->anchoredPosition = {HiddenX, 0.0f};
}

void NoticeUI::OnFirstRun() {
    // Android (and the authoring tool) return to the foreground at launch, which shows the notice there.
    if (!platform::Platform::IsAndroid() && platform::Platform::Current() != platform::PlatformKind::Editor)
        StartRoutine(ShowNotice());
}

void NoticeUI::OnForeground() {
    StartRoutine(ShowNotice());
}

Routine NoticeUI::ShowNotice() {
    co_await Wait::Seconds(1.5);
    GrowthSizeLogger* logger = GrowthSizeLogger::Inst();
    if (!logger || !logger->ShouldDisplayGrowthSize() || !rectTransform) co_return;
    // Rounds to three decimals for the label: 0.12345 becomes 123.45, then 123, then 0.123.
    const double grown =
        RoundHalfEven(static_cast<double>(logger->GetGrowthSizeFromLastNotice()) * 1000.0) / 1000.0;
    if (noticeText) {
        noticeText->variables["growthSize"] = platform::SmartVariable(grown);
        noticeText->Refresh();
    }
    platform::Sequence slide = GetWorld().Tweens().CreateSequence();
    // Runs 15 units past the resting place of -50, and the second step settles back.
    slide.Append(platform::DoAnchorPos(*rectTransform, {-35.0f, 0.0f}, 0.5f));
    slide.Append(platform::DoAnchorPos(*rectTransform, {-50.0f, 0.0f}, 0.2f));
    // Called before the long wait, so it is done even if the routine stops while the notice is on
    // show.
    logger->SaveSizeOnNotifiedTime();
    co_await Wait::Seconds(10.0);
    platform::DoAnchorPos(*rectTransform, {HiddenX, 0.0f}, 0.5f);
}

}  // namespace quill
