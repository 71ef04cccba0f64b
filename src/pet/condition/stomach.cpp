// Hunger over real time.
#include "pet/condition/stomach.h"

#include "foundation/player_prefs_keys.h"
#include "platform/device/platform.h"
#include "platform/scene/world.h"

namespace quill {

Stomach::Stomach()
    : stat_(PlayerPrefsKeys::stomach, PlayerPrefsKeys::elapsedSecondsOfStomach, intervalSeconds,
            decreaseScore) {}

void Stomach::OnSingletonCreate() {
    stat_.Load();
    // On Android the platform's start-up return-to-foreground applies the time away instead.
    if (!platform::Platform::IsAndroid()) ApplyTimeAway();
}

void Stomach::OnFrame() {
    stat_.AddFrameTime(GetWorld().Time().deltaTime);
}

void Stomach::DecreaseStomachNum(int decreaseNum) {
    if (decreaseNum <= 0) return;
    stomachNumForDeathDecision = stat_.Decrease(decreaseNum);
}

void Stomach::ResetStomachNum() {
    stat_.Reset();
    // A starved old rabbit must not take the new one with it.
    stomachNumForDeathDecision = 0;
}

void Stomach::ApplyTimeAway() {
    AddBackgroundElapsedTime();
    DecreaseStomachNum(CalcStomachDecreaseNum());
}

}  // namespace quill
