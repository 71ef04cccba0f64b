// Gazing at the player.
#include "pet/behaviour/gaze_acts.h"

#include "foundation/math_utils.h"
#include "pet/behaviour/turn_toward.h"
#include "pet/body/body.h"
#include "pet/body/my_simple_anim.h"
#include "platform/scene/world.h"

namespace quill {

using platform::Routine;
using platform::Wait;

namespace {
void Looking(bool on) {
    if (Body* body = Body::Inst()) body->SwitchLooking(on);
}
}  // namespace

Routine GazeAct::Play() {
    if (!simpleAnim) simpleAnim = MySimpleAnim::Inst();
    if (simpleAnim) simpleAnim->CrossFade(restingClip_);
    // This pause is not counted in elapsed, so with playDuration at 10 the act lasts about 11.5 s,
    // and longer when it turns.
    co_await Wait::Seconds(1.5);
    Looking(true);
    double elapsed = 0.0;
    isPlaying = true;
    while (isPlaying) {
        elapsed += GetWorld().Time().deltaTime;
        const glm::vec3 camera = CameraGroundPosition();
        const float a = AngleTo(GetTransform(), camera);
        // Rounding comes first, so 100.4 becomes 100 and gives no turn, while 100.6 becomes 101
        // and does.
        if (RoundHalfEven(a) > 100.0)
            co_await TurnToward(&GetTransform(), simpleAnim.Get(), camera, a, restingClip_);
        // Frame times add up with rounding error; 300 frames of 1/30 s are 10 s.
        if (elapsed + 1e-6 >= playDuration) isPlaying = false;
        co_await Wait::Frame();
    }
    Looking(false);
}

// Switches looking off itself, because a Play that is stopped at a wait never reaches its own
// closing call.
Routine GazeAct::Finish() {
    isPlaying = false;
    Looking(false);
    co_await Wait::Frame();
}

}  // namespace quill
