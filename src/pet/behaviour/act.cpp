// The activation draw shared by every act.
#include "pet/behaviour/act.h"

#include "pet/body/my_simple_anim.h"
#include "platform/scene/world.h"

namespace quill {

bool Act::isActivate() {
    return GetWorld().Rng().Range(0, 100) < ratio;
}

void Act::OnFirstRun() {
    simpleAnim = MySimpleAnim::Inst();
}

}  // namespace quill
