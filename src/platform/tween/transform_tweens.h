// Transform tweens: moves, rotations, scales, punches and shakes, each targeting the transform's object.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/tween/tween.h"

namespace quill::platform {

class Transform;

// Fast: the shortest way to the end rotation (slerp). FastBeyond360: Euler angles interpolated from the
// start's angles, so a relative (0, 360, 0) makes a full turn; absolute ends are reached the long way
// when the start's angles say so.
enum class RotateMode { Fast, FastBeyond360 };

// Moves: world position, or local to the parent. The X/Y/Z variants change one axis and leave the others
// to whatever else moves them.
Tween DoMove(Transform& transform, const glm::vec3& to, float duration);
Tween DoMoveX(Transform& transform, float to, float duration);
Tween DoMoveY(Transform& transform, float to, float duration);
Tween DoMoveZ(Transform& transform, float to, float duration);
Tween DoLocalMove(Transform& transform, const glm::vec3& to, float duration);
Tween DoLocalMoveX(Transform& transform, float to, float duration);
Tween DoLocalMoveY(Transform& transform, float to, float duration);
Tween DoLocalMoveZ(Transform& transform, float to, float duration);

// Rotations to Euler angles in degrees (world or local), or to a quaternion. Relative Euler ends add to
// the start's angles; relative quaternion ends rotate the start (start * to).
Tween DoRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DoLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DoRotateQuaternion(Transform& transform, const glm::quat& to, float duration);
Tween DoLocalRotateQuaternion(Transform& transform, const glm::quat& to, float duration);

// Local scale.
Tween DoScale(Transform& transform, const glm::vec3& to, float duration);
Tween DoScale(Transform& transform, float uniform, float duration);

// Punches swing from the start toward start + punch and back, decaying to rest exactly on the start.
// vibrato: swings per second (at least two in all); elasticity 0..1: how far a swing goes back behind the
// start (0 never). Position and scale are local; rotation punches are local Euler degrees. Their ease
// is Linear: the swing has its own shape.
Tween DoPunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
Tween DoPunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
Tween DoPunchRotation(Transform& transform, const glm::vec3& punchDegrees, float duration, int vibrato = 10,
                      float elasticity = 1.0f);

// Shakes jump between random offsets within `strength` per axis and end exactly on the start. vibrato:
// shakes per second (at least two in all); randomness 0..180 degrees: how far each shake's direction may
// stray from straight back against the previous one; fadeOut: the offsets shrink to nothing by the end.
// An axis with zero strength never moves. The offsets come from World::Rng() when the shake is created,
// so a seeded world repeats them. Same spaces and ease as punches.
Tween DoShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DoShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DoShakeScale(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
Tween DoShakeScale(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
Tween DoShakeRotation(Transform& transform, float duration, const glm::vec3& strengthDegrees,
                      int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
Tween DoShakeRotation(Transform& transform, float duration, float strengthDegrees = 90.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

}  // namespace quill::platform
