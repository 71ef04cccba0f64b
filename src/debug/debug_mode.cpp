// The debug read-out and the consent reset.
#include "debug/debug_mode.h"

#include <fmt/format.h>

#include <cmath>

#include "debug/debug_flags.h"
#include "platform/device/memory_counters.h"
#include "platform/scene/world.h"
#include "platform/sdk/ad_consent.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace quill {

// Publishes the debug flag, then keeps the read-outs current: frame rate and memory from OnFrame,
// the scheduler and script texts whenever other code passes them in. Every label is optional and
// is checked before it is written.
void DebugMode::OnSingletonCreate() {
    DebugFlags::SetDebugMode(IsDebugMode);
}

void DebugMode::OnFirstRun() {
    frameCount = 0;
    prevTime = 0.0f;
    if (platform::Button* reset = resetConsentBun.Get())
        reset->onClick.AddListener(*this, [this] { TapResetConsent(); });
}

std::string DebugMode::FrameRateText(int frames, double seconds) {
    // seconds must not be zero; OnFrame passes at least FrameRateIntervalSeconds. 31 frames over
    // 0.5 s give "62fps", and 5 over 2 s give 2.5, shown as "2fps".
    return fmt::format("{}fps", static_cast<long long>(std::nearbyint(frames / seconds)));
}

void DebugMode::OnFrame() {
    ++frameCount;
    const double now = GetWorld().Time().unscaledTime;
    if (now - prevTime >= FrameRateIntervalSeconds) {
        if (platform::TextLabel* label = frameRateText.Get())
            label->text = FrameRateText(frameCount, now - prevTime);
        // The count and the start time reset together, even without a label, so each reading
        // covers just its own interval.
        frameCount = 0;
        prevTime = static_cast<float>(now);
    }
    if (platform::TextLabel* label = memoryText.Get())
        label->text = platform::MemoryCounters::Format(platform::MemoryCounters::Read());
}

void DebugMode::TapResetConsent() {
    if (auto* consent = GetWorld().TryGet<platform::AdConsent>()) consent->Reset();
}

void DebugMode::UpdateBrainDebugText(const std::string& text) {
    if (platform::TextLabel* label = brainLogText.Get()) label->text = text;
}

void DebugMode::AddScriptLogText(const std::string& text) {
    scriptLog_ += "\n" + text;
    platform::TextLabel* label = scriptLogText.Get();
    if (!label) return;
    size_t from = scriptLog_.size();
    // Steps back one line break at a time. With the eight entries a to h, six steps stop at the
    // break before c, so c to h are shown. The from > 0 test ends the walk at the log's first
    // character, where from - 1 would wrap round.
    for (int lines = 0; lines < ScriptLogLinesShown && from != std::string::npos && from > 0; ++lines)
        from = scriptLog_.rfind('\n', from - 1);
    label->text = scriptLog_.substr(from == std::string::npos ? 0 : from + 1);
}

}  // namespace quill
