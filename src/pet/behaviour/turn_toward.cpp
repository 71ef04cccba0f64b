// The turn toward the player (or the gift).
#include "pet/behaviour/turn_toward.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "foundation/math_utils.h"
#include "pet/body/my_simple_anim.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "platform/tween/transform_tweens.h"

namespace quill {

using platform::Routine;
using platform::Wait;

// With no main camera this gives the world origin, and callers then measure and turn toward that
// point.
glm::vec3 CameraGroundPosition() {
    platform::Camera* camera = platform::Camera::Main();
    if (!camera) return glm::vec3(0.0f);
    glm::vec3 p = camera->GetTransform().Position();
    p.y = 0.0f;
    return p;
}

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    // A zero length would divide by zero below; 0 reads as already facing, so the gaze loop does
    // not turn.
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

float SignedAngleBetween(const glm::vec3& forward, const glm::vec3& to) {
    const float a = AngleBetween(forward, to);
    // The cross product's height gives the side: forward (0,0,1) and to (-1,0,0) give y = -1, so
    // -90 degrees.
    return glm::cross(forward, to).y < 0.0f ? -a : a;
}

float AngleTo(const platform::Transform& pet, const glm::vec3& target) {
    return AngleBetween(pet.Forward(), target - pet.Position());
}

float HorizontalAngleTo(const platform::Transform& pet, const glm::vec3& target) {
    glm::vec3 d = target - pet.Position();
    d.y = 0.0f;
    return AngleBetween(pet.Forward(), d);
}

Routine TurnToward(platform::Transform* pet, MySimpleAnim* anim, glm::vec3 target, float angleDegrees,
                   AnimKey restingClip) {
    glm::vec3 d = target - pet->Position();
    d.y = 0.0f;
    // Returns before any clip is changed, since normalizing a zero vector would give no valid
    // rotation.
    if (glm::length(d) < 1e-6f) co_return;
    const glm::quat look = glm::quatLookAtLH(glm::normalize(d), glm::vec3(0, 1, 0));
    // The caller's angle sets only the duration, not the final rotation: 120.4 rounds to 120 and
    // takes 1.2 s.
    const float seconds = static_cast<float>(RoundHalfEven(angleDegrees) * 0.01);
    // Must be declared before the tween guard: locals are destroyed in reverse order, and the
    // callback writes here by reference.
    bool done = false;
    if (anim) anim->CrossFade(AnimKey::Loco_Walk);
    // Stopped mid-turn, the routine takes its tween with it, so the callback never sees a dead frame.
    platform::KillOnExit turn{
        platform::DoRotateQuaternion(*pet, look, seconds).OnComplete([&done, anim, restingClip] {
            done = true;
            if (anim) anim->CrossFade(restingClip);
        })};
    co_await Wait::UntilLocal([&done] { return done; });
}

}  // namespace quill
