// Haptic preset names and the recording desktop backend.
#include "platform/device/haptics.h"

#include <numeric>

#include "platform/device/realtime_clock.h"
#include "platform/log/log.h"

namespace quill::platform {

// Counts plays without a gap and throttles only the log line, so the totals stay exact however
// often a preset is played.
DesktopHaptics::DesktopHaptics(std::function<double()> now)
    : now_(now ? std::move(now) : std::function<double()>(&RealtimeClock::SinceStartup)) {}

void DesktopHaptics::Play(HapticPreset preset) {
    ++counts_[static_cast<size_t>(preset)];
    last_ = preset;
    ++unloggedPlays_;
    const double now = now_();
    // An empty lastLogAt_ lets the first play log at once. Plays at 0.0, 0.3 and 1.2 s log at 0.0
    // and 1.2, the second line reporting 1 more play.
    if (lastLogAt_ && now - *lastLogAt_ < LogIntervalSeconds) return;
    if (unloggedPlays_ > 1) {
        log::Debug("haptics: {} (and {} more plays since the last line)", EnumName(preset),
                   unloggedPlays_ - 1);
    } else {
        log::Debug("haptics: {}", EnumName(preset));
    }
    lastLogAt_ = now;
    unloggedPlays_ = 0;
}

int64_t DesktopHaptics::TotalPlays() const {
    return std::accumulate(counts_.begin(), counts_.end(), int64_t{0});
}

}  // namespace quill::platform
