// Dusts: the dust that gathers in the garden after a day away in total, shown as three heaps together
// with the clean button, all or none.
#pragma once

#include <cstdint>

#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"

namespace quill {

class Dusts : public platform::SingletonComponent<Dusts> {
public:
    static constexpr int DebugSecondsPerReturn = 86400;

    platform::Ref<platform::Object> dustFirst;
    platform::Ref<platform::Object> dustSecond;
    platform::Ref<platform::Object> dustThird;
    // The clean button's object (CleanBtn), shown only while there is dust.
    platform::Ref<platform::Object> cleanBtn;
    int cleaningInterval = 86400;

    // Seconds of time away since the last cleaning; read and flushed at every use.
    static int elapsedSecondsSinceTheLastCleaning();
    static void SetElapsedSecondsSinceTheLastCleaning(int value);

    // Adds the time away (a full day per call in debug mode).
    void ReflectElapsedTime();
    // Shows the heaps and the clean button when the stored seconds reach cleaningInterval, else hides them.
    void ReflectDust();
    // After a cleaning: no time counted, nothing shown.
    void RemoveDusts();
    bool IsDusty() const { return elapsedSecondsSinceTheLastCleaning() >= cleaningInterval; }

protected:
    void OnFirstRun() override;
    void OnForeground() override;
};

}  // namespace quill
