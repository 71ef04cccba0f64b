// HeadLookAt: turns a model's head (and partly its neck) toward a target on top of the clip pose.
#pragma once

#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/anim/clip_player.h"
#include "platform/scene/component.h"

namespace quill::platform {

class Camera;
class Object;

// Put on the model root. While looking, the head's forward axis turns toward the target, limited to
// `maxYawDegrees` left or right and `maxPitchDegrees` up or down of the root's facing; `neckShare` of the
// turn is taken by the neck, the rest by the head. The influence blends in and out over `blendSeconds`; once
// blended out the nodes keep exactly what the clips (or anything else) gave them.
//
// Order: with a ClipPlayer on this object (or else below it, or above) it runs as that player's pose pass,
// right after the clip pose is written in the player's OnFrame, so it sees this frame's pose whatever the
// order of the two OnFrame hooks. Without one it runs in its own OnFrame and takes back its previous turn
// before the next, so nothing accumulates.
class HeadLookAt : public Component, public PosePass {
public:
    HeadLookAt();
    ~HeadLookAt() override;

    std::string headName = "Head";
    std::string neckName = "Neck";
    glm::vec3 headForward{0.0f, 0.0f, 1.0f};  // the head node's local axis out of the face
    float maxYawDegrees = 70.0f;
    float maxPitchDegrees = 40.0f;
    float neckShare = 0.3f;
    float blendSeconds = 0.25f;

    void SetLooking(bool looking) { looking_ = looking; }
    bool IsLooking() const { return looking_; }
    // The influence now, 0..1.
    float Weight() const { return weight_; }

    // Look at a fixed world point.
    void SetTarget(const glm::vec3& worldPoint);
    // Follow an object's position while it lives (then back to the default).
    void SetTarget(Object* object);
    // The default: the main camera.
    void ClearTarget();
    // Where the head is meant to look now, if anywhere.
    std::optional<glm::vec3> TargetPoint();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Held {
        glm::quat base{1.0f, 0.0f, 0.0f, 0.0f};     // the rotation before the turn
        glm::quat written{1.0f, 0.0f, 0.0f, 0.0f};  // what the turn left on the node
        bool valid = false;
    };

    void AfterPose(ClipPlayer& player, float deltaSeconds) override;
    void PlayerGone(ClipPlayer& player) override;
    void Step(float deltaSeconds, const ClipPlayer* player);
    bool ResolveNodes();
    glm::quat TakeBase(Object& node, Held& held, const ClipPlayer* player) const;
    void Restore();

    bool looking_ = false;
    float weight_ = 0.0f;
    std::optional<glm::vec3> targetPoint_;
    Object* targetObject_ = nullptr;
    Object* cameraObject_ = nullptr;  // the main camera, found once and kept while it lives
    Object* head_ = nullptr;
    Object* neck_ = nullptr;
    bool nodesResolved_ = false;
    Held headHeld_, neckHeld_;
    ClipPlayer* player_ = nullptr;
    int destroyedSubscription_ = 0;
};

}  // namespace quill::platform
