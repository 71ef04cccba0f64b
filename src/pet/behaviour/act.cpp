// The activation draw shared by every act.
#include "pet/behaviour/act.h"

#include "platform/scene/world.h"

namespace quill {

bool Act::isActivate() { return GetWorld().Rng().Range(0, 100) < ratio; }

}  // namespace quill
