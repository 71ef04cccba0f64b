// Clip waits.
#include "pet/behaviour/clip_steps.h"

#include "pet/body/my_simple_anim.h"

namespace quill {

using platform::Routine;
using platform::Wait;

Routine PlayFor(MySimpleAnim* anim, AnimKey key, double seconds) {
    if (anim) anim->CrossFade(key);
    co_await Wait::Seconds(seconds);
}

Routine PlayToEnd(MySimpleAnim* anim, AnimKey key) {
    // Without an animator there is no clip end to wait for, so this returns at once, whereas
    // PlayFor still waits out its seconds.
    if (!anim) co_return;
    anim->CrossFade(key);
    co_await Wait::Until(*anim, [anim] { return anim->IsFinished(); });
}

}  // namespace quill
