// ClipPlayer: plays named clip states on the node tree below its object, with cross-fades and normalized
// time.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/scene/component.h"

namespace quill::platform {

class ClipPlayer;
class Object;

// Adjusts the pose after the clips have written it, in the same frame step (the head look-at, for one).
class PosePass {
public:
    virtual ~PosePass() = default;
    // Called by the player right after it wrote the pose, with the scaled frame delta it advanced by.
    virtual void AfterPose(ClipPlayer& player, float deltaSeconds) = 0;
    // The player is being destroyed and will call no more.
    virtual void PlayerGone(ClipPlayer& player) = 0;
};

// Put on a model's root object. Channels bind by node name to that object or any object below it (first in
// tree order); names that match nothing are ignored. Each frame (OnFrame) the current state advances by the
// scaled frame delta times `speed`, then every bound node gets the state's pose (its rest pose where the
// state's clip has no channel), blended over from the pose the last cross-fade left while that fade runs, and
// then the pose passes run.
class ClipPlayer : public Component {
public:
    ClipPlayer();
    ~ClipPlayer() override;

    float speed = 1.0f;

    // A state named `name` playing `clip`; a second state of the same name replaces the first.
    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip);
    bool HasState(std::string_view name) const;
    std::vector<std::string> StateNames() const;

    // Blends from the pose shown now (a pose mid-fade included) to `name` over `fadeSeconds`. A different
    // state starts from its beginning; the state already playing goes on undisturbed. Unknown names are
    // logged and change nothing (false).
    bool CrossFade(std::string_view name, float fadeSeconds);
    // CrossFade without a fade.
    bool Play(std::string_view name) { return CrossFade(name, 0.0f); }

    // The state last cross-faded to, empty before the first.
    const std::string& CurrentState() const;
    const AnimationClip* CurrentClip() const;
    // Seconds the current state has played.
    double StateTime() const;
    // Played time / clip length of the current state; grows past 1 (loops keep counting, the others hold
    // their last pose). Within a micro-second of a whole number it is that number, so 30 frames of 1/30 s
    // finish a 1 s clip. A clip of no length counts as played through (1). 0 with no state.
    double NormalizedTime() const;
    bool IsFading() const { return fading_; }

    // Moves the current state's clock (review tools, tests); the next frame or Evaluate() shows it.
    void SetStateTime(double seconds);
    // Writes the pose for the current time and fade at once, without advancing (tools, tests), then runs the
    // pose passes with a zero delta.
    void Evaluate();

    void AddPosePass(PosePass* pass);
    void RemovePosePass(PosePass* pass);
    // True when the player wrote `node`'s pose in the current frame (the passes use it to tell whether a
    // node's transform is fresh from the clips).
    bool WrotePoseOf(const Object& node) const;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    struct Binding {
        size_t node;  // index into nodes_
        const NodeChannels* channels;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        std::vector<Binding> bindings;
        double time = 0.0;
    };

    size_t BindNode(const std::string& name);
    void BindState(State& state);
    void ComputePose(const State& state, std::vector<NodePose>& out) const;
    void WritePose(float deltaSeconds);
    void WatchDestruction();

    std::vector<State> states_;
    int current_ = -1;
    std::vector<Object*> nodes_;
    std::vector<NodePose> rest_;
    std::vector<NodePose> fadeFrom_;
    std::vector<NodePose> shown_;  // the last pose written, before the passes
    std::vector<NodePose> scratch_;
    bool hasShown_ = false;
    bool fading_ = false;
    double fadeSeconds_ = 0.0, fadeElapsed_ = 0.0;
    int64_t wroteFrame_ = -1;
    std::vector<PosePass*> passes_;
    int destroyedSubscription_ = 0;
};

// The clip player a pose pass on `object` follows: on the object itself, below it (the model root), or above
// it; nullptr when there is none yet.
ClipPlayer* FindPosingClipPlayer(Object& object);

}  // namespace quill::platform
