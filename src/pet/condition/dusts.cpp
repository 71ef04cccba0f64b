// Dust over time away, and showing it.
#include "pet/condition/dusts.h"

#include "debug/debug_flags.h"
#include "foundation/elapsed_time.h"
#include "foundation/math_utils.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "platform/device/platform.h"
#include "platform/scene/object.h"

namespace quill {

int Dusts::elapsedSecondsSinceTheLastCleaning() {
    return PlayerPrefs::GetInt(PlayerPrefsKeys::elapsedSecondsSinceTheLastCleaning, 0);
}
void Dusts::SetElapsedSecondsSinceTheLastCleaning(int value) {
    PlayerPrefs::SetInt(PlayerPrefsKeys::elapsedSecondsSinceTheLastCleaning, value);
    PlayerPrefs::Save();
}

void Dusts::OnFirstRun() {
    // On Android the platform's start-up return to the foreground adds this absence; adding it here too
    // would count it twice.
    if (!platform::Platform::IsAndroid()) ReflectElapsedTime();
    ReflectDust();
}

void Dusts::OnForeground() {
    ReflectElapsedTime();
    ReflectDust();
}

void Dusts::ReflectElapsedTime() {
    const int64_t away =
        DebugFlags::IsDebugMode() ? DebugSecondsPerReturn : ElapsedTime::GetElapsedTimeFromLastPlay();
    SetElapsedSecondsSinceTheLastCleaning(
        SaturateToInt(SaturatingAdd(elapsedSecondsSinceTheLastCleaning(), away)));
}

void Dusts::ReflectDust() {
    const bool dusty = IsDusty();
    for (const auto* part : {&dustFirst, &dustSecond, &dustThird, &cleanBtn}) {
        if (platform::Object* o = part->Get()) o->SetActive(dusty);
    }
}

void Dusts::RemoveDusts() {
    SetElapsedSecondsSinceTheLastCleaning(0);
    ReflectDust();
}

}  // namespace quill
