// Unix time from the world's device clock.
#include "foundation/time_util.h"

#include "platform/scene/world.h"
#include "platform/time/device_clock.h"

namespace quill {

int64_t TimeUtil::GetTodaysUnixTime() { return platform::World::Current()->Clock().NowUnixSeconds(); }

}  // namespace quill
