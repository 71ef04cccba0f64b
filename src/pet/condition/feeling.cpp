// Mood over real time.
#include "pet/condition/feeling.h"

#include <fmt/format.h>

#include "debug/debug_mode.h"
#include "foundation/player_prefs_keys.h"
#include "platform/device/platform.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace quill {

// Runs the mood on a DecayingStat: frames feed its foreground time, going to the background moves
// that into the stored seconds, and ApplyTimeAway adds the absence before taking off what is due.
// Load comes first, so the reduction works on the saved value.
Feeling::Feeling()
    : stat_(PlayerPrefsKeys::feeling, PlayerPrefsKeys::elapsedSecondsOfFeeling, intervalSeconds,
            decreaseScore) {}

void Feeling::OnSingletonCreate() {
    stat_.Load();
    // Android reaches ApplyTimeAway through OnForeground at start-up; running it here as well
    // would count the same absence twice.
    if (!platform::Platform::IsAndroid()) ApplyTimeAway();
}

void Feeling::OnFrame() {
    stat_.AddFrameTime(GetWorld().Time().deltaTime);
}

void Feeling::DecreaseFeelingNum() {
    int reduce = CalcReduceNum();
    platform::log::Info("FeelingElapsed: {}", stat_.StoredElapsedSeconds());
    platform::log::Info("FeelingReduce: {}", reduce);
    if (DebugMode* debug = DebugMode::TryInst()) {
        debug->AddScriptLogText(fmt::format("FeelingElapsed: {}", stat_.StoredElapsedSeconds()));
        debug->AddScriptLogText(fmt::format("FeelingReduce: {}", reduce));
    }
    stat_.Decrease(reduce);
}

void Feeling::ApplyTimeAway() {
    AddBackgroundElapsedTime();
    DecreaseFeelingNum();
}

}  // namespace quill
