// Head and neck turned toward a target within limits, blended in and out.
#include "platform/anim/head_look_at.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace quill::platform {
namespace {

const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

glm::quat Partial(const glm::quat& q, float t) {
    return glm::normalize(glm::slerp(kIdentity, q, t));
}

}  // namespace

HeadLookAt::HeadLookAt() = default;
HeadLookAt::~HeadLookAt() = default;

void HeadLookAt::OnCreate() {
    destroyedSubscription_ = GetWorld().ObjectDestroyed().Add(*this, [this](Object& gone) {
        if (&gone == targetObject_) targetObject_ = nullptr;
        if (&gone == cameraObject_) cameraObject_ = nullptr;
        if (&gone == head_ || &gone == neck_) {
            head_ = neck_ = nullptr;
            nodesResolved_ = false;
            headHeld_.valid = neckHeld_.valid = false;
        }
    });
}

void HeadLookAt::OnDestroy() {
    if (destroyedSubscription_) GetWorld().ObjectDestroyed().Remove(destroyedSubscription_);
    destroyedSubscription_ = 0;
}

void HeadLookAt::OnDisable() {
    if (player_) player_->RemovePosePass(this);
    player_ = nullptr;
    Restore();
}

void HeadLookAt::SetTarget(const glm::vec3& worldPoint) {
    targetPoint_ = worldPoint;
    targetObject_ = nullptr;
}

void HeadLookAt::SetTarget(Object* object) {
    targetPoint_.reset();
    targetObject_ = object;
}

void HeadLookAt::ClearTarget() {
    targetPoint_.reset();
    targetObject_ = nullptr;
}

std::optional<glm::vec3> HeadLookAt::TargetPoint() {
    if (targetPoint_) return targetPoint_;
    if (targetObject_) return targetObject_->GetTransform().Position();
    // Searching the scene for the camera every frame would cost more than the turn itself.
    Camera* camera = cameraObject_ ? cameraObject_->GetComponent<Camera>() : nullptr;
    if (!camera || !camera->IsActiveAndEnabled()) {
        camera = Camera::Main();
        cameraObject_ = camera ? &camera->GetObject() : nullptr;
    }
    if (!camera) return std::nullopt;
    return camera->GetTransform().Position();
}

bool HeadLookAt::ResolveNodes() {
    if (nodesResolved_) return true;
    Object& root = GetObject();
    head_ = root.Name() == headName ? &root : root.FindChild(headName);
    neck_ = root.Name() == neckName ? &root : root.FindChild(neckName);
    if (neck_ && head_ && !head_->IsDescendantOf(*neck_))
        neck_ = nullptr;  // a neck that does not carry the head
    nodesResolved_ = head_ != nullptr;
    if (!nodesResolved_) neck_ = nullptr;
    return nodesResolved_;
}

void HeadLookAt::OnFrame() {
    if (!player_) {
        // The player may sit on the model root below (or above) this object; its pose must come first either
        // way.
        if (ClipPlayer* player = FindPosingClipPlayer(GetObject())) {
            player->AddPosePass(this);
            player_ = player;
        }
    }
    // A running player calls AfterPose in its own OnFrame.
    if (player_ && player_->IsActiveAndEnabled()) return;
    Step(static_cast<float>(GetWorld().Time().deltaTime), nullptr);
}

void HeadLookAt::AfterPose(ClipPlayer& player, float deltaSeconds) {
    if (!IsActiveAndEnabled()) return;
    Step(deltaSeconds, &player);
}

void HeadLookAt::PlayerGone(ClipPlayer& player) {
    if (player_ == &player) player_ = nullptr;
}

glm::quat HeadLookAt::TakeBase(Object& node, Held& held, const ClipPlayer* player) const {
    glm::quat now = node.GetTransform().LocalRotation();
    if (player && player->WrotePoseOf(node)) return now;
    // Untouched since our turn: take the turn back. Anything else wrote it: that is the new base.
    if (held.valid && now == held.written) return held.base;
    return now;
}

void HeadLookAt::Restore() {
    if (head_ && headHeld_.valid && head_->GetTransform().LocalRotation() == headHeld_.written) {
        head_->GetTransform().SetLocalRotation(headHeld_.base);
    }
    if (neck_ && neckHeld_.valid && neck_->GetTransform().LocalRotation() == neckHeld_.written) {
        neck_->GetTransform().SetLocalRotation(neckHeld_.base);
    }
    headHeld_.valid = neckHeld_.valid = false;
}

void HeadLookAt::Step(float deltaSeconds, const ClipPlayer* player) {
    if (!ResolveNodes()) return;
    const float goal = looking_ ? 1.0f : 0.0f;
    if (blendSeconds <= 0.0f) {
        weight_ = goal;
    } else {
        const float step = std::max(deltaSeconds, 0.0f) / blendSeconds;
        weight_ = weight_ < goal ? std::min(goal, weight_ + step) : std::max(goal, weight_ - step);
    }

    // Start from the pose without our turn, so the turn never builds on itself.
    Transform& head = head_->GetTransform();
    const glm::quat headBase = TakeBase(*head_, headHeld_, player);
    head.SetLocalRotation(headBase);
    glm::quat neckBase = kIdentity;
    if (neck_) {
        neckBase = TakeBase(*neck_, neckHeld_, player);
        neck_->GetTransform().SetLocalRotation(neckBase);
    }
    headHeld_.valid = neckHeld_.valid = false;
    if (weight_ <= 0.0f) return;
    std::optional<glm::vec3> target = TargetPoint();
    if (!target) return;

    const glm::quat rootRotation = GetTransform().Rotation();
    const glm::quat toRoot = glm::inverse(rootRotation);
    glm::vec3 toTarget = *target - head.Position();
    if (glm::length(toTarget) < 1e-5f) return;
    glm::vec3 wanted = toRoot * glm::normalize(toTarget);
    float yaw = std::atan2(wanted.x, wanted.z);
    float pitch = std::asin(std::clamp(wanted.y, -1.0f, 1.0f));
    yaw = std::clamp(yaw, -glm::radians(maxYawDegrees), glm::radians(maxYawDegrees));
    pitch = std::clamp(pitch, -glm::radians(maxPitchDegrees), glm::radians(maxPitchDegrees));
    wanted = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};

    const glm::quat headWorld = head.Rotation();
    glm::vec3 facing = toRoot * (headWorld * glm::normalize(headForward));
    if (glm::length(facing) < 1e-5f) return;
    // The whole turn in world axes; neck and head share one axis, so their parts add up to it.
    const glm::quat turn = rootRotation * glm::rotation(glm::normalize(facing), wanted) * toRoot;
    const float w = weight_ * weight_ * (3.0f - 2.0f * weight_);  // eased in and out
    if (neck_) {
        Transform& neck = neck_->GetTransform();
        neck.SetRotation(Partial(turn, w * std::clamp(neckShare, 0.0f, 1.0f)) * neck.Rotation());
        neckHeld_ = {neckBase, neck.LocalRotation(), true};
    }
    head.SetRotation(Partial(turn, w) * headWorld);
    headHeld_ = {headBase, head.LocalRotation(), true};
}

}  // namespace quill::platform
