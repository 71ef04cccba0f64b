// GrowthSizeLogger: how much the rabbit has grown since the growth notice was last shown.
#pragma once

#include "platform/scene/singleton_component.h"

namespace quill {

class GrowthSizeLogger : public platform::SingletonComponent<GrowthSizeLogger> {
public:
    // The size at the last notice (15, the birth size, until one was shown); writes flush at once.
    static float sizeOfLastNotifiedTime();
    static void sizeOfLastNotifiedTime(float value);

    float GetGrowthSizeFromLastNotice();
    // In the garden, not yet full grown, and grown by at least 0.001 since the last notice.
    bool ShouldDisplayGrowthSize();
    void SaveSizeOnNotifiedTime();
};

}  // namespace quill
