// Birth: the stored moment the rabbit was born and its age. The opening writes it; nothing else does.
#pragma once

#include <cstdint>

#include "platform/scene/singleton_component.h"

namespace quill {

// Unix seconds are 64-bit here and in the store, so ages stay right past 2038.
class Birth : public platform::SingletonComponent<Birth> {
public:
    // The stored time of birth; before the opening is completed, the current time (nothing is written).
    static int64_t unixTimeOfBirth();
    // Stores the time of birth and flushes the store at once.
    static void unixTimeOfBirth(int64_t value);
    static void MakeBirth();
    static int64_t GetElapsedSecondsFromBirth();
    // Whole days, truncated toward zero.
    static int64_t GetElapsedNumberOfDaysFromBirth();
};

}  // namespace quill
