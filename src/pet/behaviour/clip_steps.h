// Routines that play the rabbit's clips: a clip for some seconds, or a clip to its end.
#pragma once

#include "pet/body/anim_key.h"
#include "platform/routine/routine.h"

namespace quill {

class MySimpleAnim;

// Cross-fades to `key`, then waits `seconds`.
platform::Routine PlayFor(MySimpleAnim* anim, AnimKey key, double seconds);
// Cross-fades to `key`, then waits until it has played through once.
platform::Routine PlayToEnd(MySimpleAnim* anim, AnimKey key);

}  // namespace quill
