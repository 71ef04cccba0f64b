// Percentage chances on the world's random source.
#include "foundation/rate_utils.h"

#include "platform/scene/world.h"

namespace quill {

bool RateUtils::ReturnTrueWithSpecifiedRate(int rate) {
    return platform::World::Current()->Rng().Range(0, 100) < rate;
}

}  // namespace quill
