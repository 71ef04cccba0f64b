// The walk.
#include "pet/behaviour/move.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/rotate_vector.hpp>

#include "pet/behaviour/turn_toward.h"
#include "pet/body/body.h"
#include "pet/body/my_simple_anim.h"
#include "pet/condition/size.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "progression/build_navmesh.h"

namespace quill {

using platform::Routine;
using platform::Wait;

// Picks a spot around the pet and walks it there by moving the transform directly. The agent only
// plans: its own position and rotation updates are off, it supplies the steering target and path
// status, and it is told the new position each frame. The walk ends on arrival or after too many
// frames without movement, and Finish() halts the agent when the walk is cut short.
void Move::OnFirstRun() {
    Act::OnFirstRun();
    agent = GetObject().GetComponent<platform::NavAgent>();
}

// Without a Size the speed is 0: the pet can turn but not advance, and the count of still frames
// ends the walk.
float Move::WalkSpeed() {
    Size* size = Size::Inst();
    return size ? size->CalcSizeNum() * size->scaleCoefficient * 0.6f : 0.0f;
}

namespace {

// At most `maxDegrees` from `from` toward `to`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = glm::degrees(glm::angle(glm::normalize(to * glm::inverse(from))));
    // The same rotation can be measured the long way round, so 270 degrees becomes 90. With a
    // limit of 3 degrees, slerp then goes 3/90 of the way; a gap within the limit, or close to
    // zero, jumps straight to the target.
    const float a = angle > 180.0f ? 360.0f - angle : angle;
    if (a <= maxDegrees || a < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / a);
}

}  // namespace

Routine Move::Play() {
    if (!simpleAnim) simpleAnim = MySimpleAnim::Inst();
    if (!agent) agent = GetObject().GetComponent<platform::NavAgent>();
    platform::Transform& t = GetTransform();
    if (BuildNavmesh* nav = BuildNavmesh::Inst()) nav->Bake();
    if (agent) agent->ResetPath();
    const float speed = WalkSpeed();

    platform::Random& rng = GetWorld().Rng();
    const float turn = static_cast<float>(rng.Range(-180, 180));
    const float distance = rng.Range(1.5f, 4.0f);
    glm::vec3 direction = glm::rotateY(t.Forward(), glm::radians(turn));
    destination = t.Position() + glm::normalize(direction) * distance;
    // An override serves one walk and is then cleared. The random draws above happen either way,
    // so the generator advances equally with or without it.
    if (destinationOverride) {
        destination = *destinationOverride;
        destinationOverride.reset();
    }

    if (agent) {
        agent->updatePosition = false;
        agent->updateRotation = false;
        agent->SetDestination(destination);
    }
    if (simpleAnim) simpleAnim->CrossFade(AnimKey::Sitting_00_Loop);
    int walkCounter = 0;
    currentPos = glm::vec3(0.0f);
    co_await Wait::Seconds(1.0);

    path = platform::NavPath{};
    const bool found = platform::NavMesh::CalculatePath(t.Position(), destination, path);
    if (!found || !agent || agent->pathStatus() != platform::NavPathStatus::PathComplete) co_return;

    if (Body* body = Body::Inst()) body->SwitchLooking(false);
    isMoving = true;
    while (isMoving) {
        const float dt = static_cast<float>(GetWorld().Time().deltaTime);
        const glm::vec3 d = agent->steeringTarget() - t.Position();
        const float a = SignedAngleBetween(t.Forward(), d);
        // Within one degree of the target the pet steps forward; otherwise it turns on the spot at
        // up to 90 degrees a second, 3 degrees in a frame of 1/30 s.
        if (-1.0f < a && a < 1.0f) {
            if (simpleAnim) simpleAnim->CrossFade(AnimKey::Loco_Walk);
            t.SetPosition(t.Position() + t.Forward() * (speed * dt));
        } else {
            glm::vec3 flat(d.x, 0.0f, d.z);
            if (glm::length(flat) > 1e-6f) {
                const glm::quat look = glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0, 1, 0));
                t.SetRotation(RotateTowards(t.Rotation(), look, 90.0f * dt));
            }
            if (simpleAnim) {
                simpleAnim->CrossFade(a <= -70.0f  ? AnimKey::Trans_TurnL90
                                      : a >= 70.0f ? AnimKey::Trans_TurnR90
                                                   : AnimKey::Loco_Walk);
            }
        }
        agent->SetNextPosition(t.Position());
        if (glm::distance(t.Position(), destination) < ArriveDistance) isMoving = false;
        co_await Wait::Frame();
        const glm::vec3 moved = t.Position() - currentPos;
        // Compares squared length, so a frame counts as still below 0.00001 units. The count adds
        // up over the whole walk, turning on the spot included.
        if (glm::dot(moved, moved) < 1e-10f) {
            if (++walkCounter > StuckFrames) isMoving = false;
        }
        currentPos = t.Position();
    }
    if (simpleAnim) simpleAnim->CrossFade(AnimKey::Trans_WalkStop);
}

Routine Move::Finish() {
    if (agent) {
        agent->SetVelocity(glm::vec3(0.0f));
        agent->speed = 0.0f;
        agent->ResetPath();
    }
    if (simpleAnim) simpleAnim->CrossFade(AnimKey::Trans_WalkStop);
    co_await Wait::Frame();
}

}  // namespace quill
