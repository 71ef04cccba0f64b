// NodeProportions: scales named nodes of a model by factors blended between two sets, on top of the clip
// pose.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/anim/clip_player.h"
#include "platform/scene/component.h"

namespace quill::platform {

class Object;

// Put on the model root (or the object that holds its ClipPlayer). Each listed node's scale is multiplied
// by mix(atZero, atOne, blend), so a model can change its proportions (not only its size) with one value.
// With a ClipPlayer on this object (or below it, or above) it runs as that player's pose pass, right after
// the clip pose is written; nodes the clips do not write keep the scale they had before the first
// multiplication, so nothing builds on itself frame after frame.
class NodeProportions : public Component, public PosePass {
public:
    struct Entry {
        std::string node;
        glm::vec3 atZero{1.0f};
        glm::vec3 atOne{1.0f};
    };

    NodeProportions();
    ~NodeProportions() override;

    std::vector<Entry> entries;

    // 0 gives every node its atZero factor, 1 its atOne factor; clamped to [0, 1].
    void SetBlend(float blend);
    float Blend() const { return blend_; }
    // The factor a node gets now (1 for a node not listed).
    glm::vec3 FactorOf(const std::string& node) const;
    // Applies the factors at once (tools, tests, or a model without a player).
    void Apply();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Held {
        Object* node = nullptr;
        glm::vec3 base{1.0f};     // the scale before the factor
        glm::vec3 written{1.0f};  // what the factor left on the node
        bool valid = false;
    };

    void AfterPose(ClipPlayer& player, float deltaSeconds) override;
    void PlayerGone(ClipPlayer& player) override;
    void Step(const ClipPlayer* player);
    void ResolveNodes();
    void Restore();

    float blend_ = 0.0f;
    std::vector<Held> held_;
    size_t resolvedEntries_ = 0;
    ClipPlayer* player_ = nullptr;
    int destroyedSubscription_ = 0;
};

}  // namespace quill::platform
