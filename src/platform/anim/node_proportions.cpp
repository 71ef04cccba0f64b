// Named nodes scaled by blended factors after the clip pose.
#include "platform/anim/node_proportions.h"

#include <algorithm>

#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace quill::platform {

NodeProportions::NodeProportions() = default;
NodeProportions::~NodeProportions() = default;

void NodeProportions::OnCreate() {
    destroyedSubscription_ = GetWorld().ObjectDestroyed().Add(*this, [this](Object& gone) {
        for (Held& h : held_) {
            if (h.node == &gone) h = Held{};
        }
    });
}

void NodeProportions::OnDestroy() {
    if (destroyedSubscription_) GetWorld().ObjectDestroyed().Remove(destroyedSubscription_);
    destroyedSubscription_ = 0;
    if (player_) player_->RemovePosePass(this);
    player_ = nullptr;
}

void NodeProportions::OnDisable() {
    if (player_) player_->RemovePosePass(this);
    player_ = nullptr;
    Restore();
}

void NodeProportions::SetBlend(float blend) {
    blend_ = std::clamp(blend, 0.0f, 1.0f);
}

glm::vec3 NodeProportions::FactorOf(const std::string& node) const {
    for (const Entry& e : entries) {
        if (e.node == node) return e.atZero + (e.atOne - e.atZero) * blend_;
    }
    return glm::vec3(1.0f);
}

void NodeProportions::ResolveNodes() {
    if (resolvedEntries_ == entries.size() && held_.size() == entries.size()) return;
    Restore();
    held_.assign(entries.size(), Held{});
    Object& root = GetObject();
    for (size_t i = 0; i < entries.size(); ++i) {
        held_[i].node = root.Name() == entries[i].node ? &root : root.FindChild(entries[i].node);
    }
    resolvedEntries_ = entries.size();
}

void NodeProportions::Restore() {
    for (Held& h : held_) {
        if (h.node && h.valid && h.node->GetTransform().LocalScale() == h.written) {
            h.node->GetTransform().SetLocalScale(h.base);
        }
        h.valid = false;
    }
}

void NodeProportions::Step(const ClipPlayer* player) {
    ResolveNodes();
    for (size_t i = 0; i < held_.size(); ++i) {
        Held& h = held_[i];
        if (!h.node) continue;
        Transform& t = h.node->GetTransform();
        const glm::vec3 now = t.LocalScale();
        // Fresh from the clips, or changed by someone else: that is the new base. Untouched since our last
        // write: take our factor back first.
        glm::vec3 base = now;
        if (!(player && player->WrotePoseOf(*h.node)) && h.valid && now == h.written) base = h.base;
        const glm::vec3 scaled = base * (entries[i].atZero + (entries[i].atOne - entries[i].atZero) * blend_);
        t.SetLocalScale(scaled);
        h = {h.node, base, scaled, true};
    }
}

void NodeProportions::Apply() {
    Step(player_);
}

void NodeProportions::OnFrame() {
    if (!player_) {
        if (ClipPlayer* player = FindPosingClipPlayer(GetObject())) {
            player->AddPosePass(this);
            player_ = player;
            // The player may have written this frame's pose already; the factors must not wait a frame.
            Step(player_);
            return;
        }
    }
    // A running player calls AfterPose in its own OnFrame.
    if (player_ && player_->IsActiveAndEnabled()) return;
    Step(nullptr);
}

void NodeProportions::AfterPose(ClipPlayer& player, float) {
    if (!IsActiveAndEnabled()) return;
    Step(&player);
}

void NodeProportions::PlayerGone(ClipPlayer& player) {
    if (player_ == &player) player_ = nullptr;
}

}  // namespace quill::platform
