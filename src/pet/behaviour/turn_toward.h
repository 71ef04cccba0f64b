// Turning the pet to face a point on the ground: 0.01 s per degree, walking in place while it turns.
#pragma once

#include <glm/vec3.hpp>

#include "pet/body/anim_key.h"
#include "platform/routine/routine.h"

namespace quill::platform {
class Transform;
}  // namespace quill::platform

namespace quill {

class MySimpleAnim;

// Where the player stands: the active camera's position at height 0.
glm::vec3 CameraGroundPosition();

// Degrees (0..180) between the pet's forward direction and the direction to `target`, heights included.
float AngleTo(const platform::Transform& pet, const glm::vec3& target);
// The same, with the direction to `target` kept horizontal.
float HorizontalAngleTo(const platform::Transform& pet, const glm::vec3& target);

// Degrees (0..180) between two directions; 0 when either is zero.
float AngleBetween(const glm::vec3& a, const glm::vec3& b);
// The same, negative when `to` lies to the left of `forward` seen from above.
float SignedAngleBetween(const glm::vec3& forward, const glm::vec3& to);

// Rotates the pet to look at `target` kept horizontal, over the rounded `angleDegrees` (halves to even)
// times 0.01 s: `Loco_Walk` when the turn starts, `restingClip` when it completes. Ends when it is done.
platform::Routine TurnToward(platform::Transform* pet, MySimpleAnim* anim, glm::vec3 target,
                             float angleDegrees, AnimKey restingClip);

}  // namespace quill
