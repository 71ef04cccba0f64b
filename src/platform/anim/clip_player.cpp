// Clip states, cross-fades and the per-frame pose.
#include "platform/anim/clip_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace quill::platform {
namespace {

// Plays one current state at a time on a tree of named nodes. AddState resolves a clip's channels
// to slots in nodes_, and rest_, fadeFrom_ and shown_ run parallel to it, so a slot index means
// the same node in all of them. CrossFade freezes the shown pose and switches state; OnFrame then
// advances the clocks and WritePose samples, blends, writes the transforms and calls the pose
// passes. States have to be added before CrossFade can find them, and the nodes must already exist
// below the object when that happens.
constexpr size_t kUnbound = std::numeric_limits<size_t>::max();

NodePose ReadPose(const Object& node) {
    const Transform& t = node.GetTransform();
    return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
}

}  // namespace

ClipPlayer::ClipPlayer() = default;
ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::OnCreate() {
    // A bound node destroyed on its own (the player's whole tree goes after OnDestroy) must not be written.
    destroyedSubscription_ = GetWorld().ObjectDestroyed().Add(*this, [this](Object& gone) {
        for (Object*& node : nodes_) {
            // The slot is emptied, not erased: bindings and the parallel pose vectors use its
            // index, and erasing would shift every later node.
            if (node == &gone) node = nullptr;
        }
    });
}

void ClipPlayer::OnDestroy() {
    if (destroyedSubscription_) GetWorld().ObjectDestroyed().Remove(destroyedSubscription_);
    destroyedSubscription_ = 0;
    std::vector<PosePass*> passes;
    // The list is emptied before the calls, so a pass that calls RemovePosePass from PlayerGone
    // does not disturb this loop.
    passes.swap(passes_);
    for (PosePass* pass : passes) pass->PlayerGone(*this);
}

size_t ClipPlayer::BindNode(const std::string& name) {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        // States share one slot per node name. A slot emptied by destruction never matches, so a
        // new node of that name gets a new slot.
        if (nodes_[i] && nodes_[i]->Name() == name) return i;
    }
    Object& root = GetObject();
    Object* node = root.Name() == name ? &root : root.FindChild(name);
    if (!node) return kUnbound;
    nodes_.push_back(node);
    // The rest pose is read once, when the node is first bound. Reading it again for later states
    // could take a pose written by a clip as the rest pose.
    rest_.push_back(ReadPose(*node));
    // A node bound mid-fade fades from where it stands.
    fadeFrom_.push_back(rest_.back());
    shown_.push_back(rest_.back());
    return nodes_.size() - 1;
}

void ClipPlayer::BindState(State& state) {
    state.bindings.clear();
    if (!state.clip) return;
    for (const NodeChannels& channels : state.clip->nodes) {
        size_t node = BindNode(channels.node);
        if (node == kUnbound) {
            log::Debug("Clip '{}' animates '{}', which is not below '{}'", state.clip->name, channels.node,
                       GetObject().Name());
            continue;
        }
        // The pointer goes into the clip's own nodes vector. The state's shared_ptr keeps the clip
        // alive, but adding channels to the clip after this could leave the pointer dangling.
        state.bindings.push_back({node, &channels});
    }
}

void ClipPlayer::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    for (State& s : states_) {
        if (s.name == name) {
            // Only the clip and its bindings change; the index and clock stay, so replacing the
            // current state continues at the time already played.
            s.clip = std::move(clip);
            BindState(s);
            return;
        }
    }
    states_.push_back(State{std::move(name), std::move(clip), {}, 0.0});
    BindState(states_.back());
}

bool ClipPlayer::HasState(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(), [&](const State& s) { return s.name == name; });
}

std::vector<std::string> ClipPlayer::StateNames() const {
    std::vector<std::string> names;
    for (const State& s : states_) names.push_back(s.name);
    return names;
}

bool ClipPlayer::CrossFade(std::string_view name, float fadeSeconds) {
    auto it = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.name == name; });
    if (it == states_.end()) {
        log::Warn("'{}' has no animation state '{}'", GetObject().Name(), name);
        return false;
    }
    int index = static_cast<int>(it - states_.begin());
    // Returning before any clock is touched lets callers request the same state every frame
    // without restarting it or its fade.
    if (index == current_) return true;
    // Freeze what is shown now (it may itself be a blend) as the start of the fade.
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (hasShown_) {
            fadeFrom_[i] = shown_[i];
        } else if (nodes_[i]) {
            // Nothing has been written yet, so the fade starts from the transforms as they stand
            // in the scene.
            fadeFrom_[i] = ReadPose(*nodes_[i]);
        }
    }
    current_ = index;
    it->time = 0.0;
    // With a zero or negative duration no fade runs, so WritePose never divides by it.
    fading_ = fadeSeconds > 0.0f;
    fadeSeconds_ = fadeSeconds;
    fadeElapsed_ = 0.0;
    return true;
}

const std::string& ClipPlayer::CurrentState() const {
    static const std::string none;
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : none;
}

const AnimationClip* ClipPlayer::CurrentClip() const {
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].clip.get() : nullptr;
}

double ClipPlayer::StateTime() const {
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].time : 0.0;
}

double ClipPlayer::NormalizedTime() const {
    const AnimationClip* clip = CurrentClip();
    if (!clip) return 0.0;
    if (clip->length <= 0.0f) return 1.0;
    double n = StateTime() / static_cast<double>(clip->length);
    // Frame deltas and float key times do not add up exactly; a near-whole count is that count.
    double whole = std::round(n);
    // A count of 2.9999999 becomes 3, so a test for a finished clip does not come one frame late.
    return std::abs(n - whole) < 1e-6 ? whole : n;
}

void ClipPlayer::SetStateTime(double seconds) {
    // Negative times are clamped to 0. A running fade keeps its own clock and is not moved.
    if (current_ >= 0) states_[static_cast<size_t>(current_)].time = std::max(0.0, seconds);
}

void ClipPlayer::Evaluate() {
    WritePose(0.0f);
}

void ClipPlayer::OnFrame() {
    // The speed scales the fade as well as the clip: at speed 2, a 0.5 s fade is over after 0.25 s
    // of frame time.
    const double delta = GetWorld().Time().deltaTime * static_cast<double>(speed);
    if (current_ >= 0) {
        states_[static_cast<size_t>(current_)].time += delta;
        if (fading_) fadeElapsed_ += delta;
    }
    WritePose(static_cast<float>(delta));
}

void ClipPlayer::ComputePose(const State& state, std::vector<NodePose>& out) const {
    // Starting from the rest pose returns nodes that this clip does not key to rest, instead of
    // leaving them as the previous state had them. It also sizes the output to match nodes_.
    out = rest_;
    if (!state.clip) return;
    const float t = AnimationClip::SampleTime(state.time, state.clip->length, state.clip->loop);
    for (const Binding& b : state.bindings) out[b.node] = b.channels->Sample(t, rest_[b.node]);
}

void ClipPlayer::WritePose(float deltaSeconds) {
    if (current_ >= 0) {
        ComputePose(states_[static_cast<size_t>(current_)], scratch_);
        if (fading_) {
            const double w = fadeElapsed_ / fadeSeconds_;
            // Once the fade is complete, scratch_ is left as the clip's own pose. Halfway through,
            // at 0.1 s of a 0.2 s fade, w is 0.5 and both poses count equally.
            if (w >= 1.0 - 1e-6) {  // frame deltas do not add up to a float length exactly
                fading_ = false;
            } else {
                for (size_t i = 0; i < scratch_.size(); ++i) {
                    scratch_[i] = BlendPose(fadeFrom_[i], scratch_[i], static_cast<float>(w));
                }
            }
        }
        for (size_t i = 0; i < nodes_.size(); ++i) {
            if (!nodes_[i]) continue;
            Transform& t = nodes_[i]->GetTransform();
            t.SetLocalPosition(scratch_[i].position);
            t.SetLocalRotation(scratch_[i].rotation);
            t.SetLocalScale(scratch_[i].scale);
        }
        // Keeps the written pose as the start of a later fade and recycles the old buffer. Changes
        // made by the passes are not in it, so they do not get baked into the next fade.
        shown_.swap(scratch_);
        hasShown_ = true;
        wroteFrame_ = GetWorld().Time().frameCount;
    }
    // The passes run even with no current state. Looping over a copy lets a pass add or remove
    // passes during its call; one added then is first called at the next write.
    for (PosePass* pass : std::vector<PosePass*>(passes_)) pass->AfterPose(*this, deltaSeconds);
}

void ClipPlayer::AddPosePass(PosePass* pass) {
    // Adding a pass twice has no effect, so it is called once per write. The player holds a plain
    // pointer and does not own the pass.
    if (std::find(passes_.begin(), passes_.end(), pass) == passes_.end()) passes_.push_back(pass);
}

void ClipPlayer::RemovePosePass(PosePass* pass) {
    std::erase(passes_, pass);
}

bool ClipPlayer::WrotePoseOf(const Object& node) const {
    // The frame number starts at -1 and changes only when a pose is written, so a player without a
    // current state does not claim any node.
    if (wroteFrame_ != GetWorld().Time().frameCount) return false;
    return std::find(nodes_.begin(), nodes_.end(), &node) != nodes_.end();
}

ClipPlayer* FindPosingClipPlayer(Object& object) {
    // The order matters when several players exist: the object's own wins, then one below it, and
    // one above is the last resort.
    if (ClipPlayer* player = object.GetComponent<ClipPlayer>()) return player;
    if (ClipPlayer* player = object.GetComponentInChildren<ClipPlayer>(true)) return player;
    return object.GetComponentInParent<ClipPlayer>();
}

}  // namespace quill::platform
