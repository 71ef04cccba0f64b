// ElapsedTime: the stored time the player last stopped playing in the garden, and the time away since.
#pragma once

#include <cstdint>

#include "platform/scene/singleton_component.h"

namespace quill {

// Writes the current Unix time (flushed) when the game goes to the background, quits, or the garden
// scene is unloaded; never at creation or on return. So every reader of a return sees the same
// departure time and computes the same time away.
class ElapsedTime : public platform::SingletonComponent<ElapsedTime> {
public:
    // The stored timestamp; the current time when none is stored (a fresh game has no time away) or the
    // stored one is before 1970 (logged: the game never keeps such a time, so it is damage).
    static int64_t unixTimeOfLastPlay();
    // A time before 1970 (a clock set that far back) is not written; the last sane one stays.
    static void SetUnixTimeOfLastPlay(int64_t unixTime);
    static void ResetUnixTimeOfLastPlay();
    // Zero while the clock reads before 1970.
    static int64_t GetElapsedTimeFromLastPlay();

protected:
    void OnBackground() override { ResetUnixTimeOfLastPlay(); }
    void OnQuit() override { ResetUnixTimeOfLastPlay(); }
    void OnSingletonDestroy() override { ResetUnixTimeOfLastPlay(); }
};

}  // namespace quill
