// Key sampling and pose blending.
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace quill::platform {
namespace {

// Turns keyed channels into local poses and mixes two poses into one. NodeChannels::Sample asks
// each keyed track for its value, and the track finds the two keys around the time and blends them
// with the Interpolate overload for its type, the same overloads BlendPose uses. SampleTime maps
// played seconds onto a clip's length, which RecomputeLength takes from the keys, so it has to run
// again after keys change.
glm::vec3 Interpolate(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

// Shortest path, so two keys a full turn apart in sign (q and -q) do not spin the long way round.
glm::quat Interpolate(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat to = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, to, t));
}

}  // namespace

NodePose BlendPose(const NodePose& a, const NodePose& b, float t) {
    return {Interpolate(a.position, b.position, t), Interpolate(a.rotation, b.rotation, t),
            Interpolate(a.scale, b.scale, t)};
}

template <typename T>
T Track<T>::Sample(float time) const {
    if (times.empty()) return T{};
    if (time <= times.front() || times.size() == 1) return values.front();
    // From here the time lies strictly between the first and last key, so the search finds neither
    // begin() nor end() and i - 1 is a valid index.
    if (time >= times.back()) return values.back();
    // The first key later than `time`; its predecessor starts the segment.
    auto next = std::upper_bound(times.begin(), times.end(), time);
    size_t i = static_cast<size_t>(next - times.begin());
    const size_t prev = i - 1;
    if (interpolation == Interpolation::Step) return values[prev];
    // With keys at 1 s and 3 s, a time of 1.5 s gives span 2 and t 0.25.
    float span = times[i] - times[prev];
    float t = span > 0.0f ? (time - times[prev]) / span : 1.0f;
    return Interpolate(values[prev], values[i], t);
}

// Sample is defined only in this file, so another value type needs its own instantiation here and
// an Interpolate overload.
template struct Track<glm::vec3>;
template struct Track<glm::quat>;

NodePose NodeChannels::Sample(float time, const NodePose& rest) const {
    NodePose pose = rest;
    if (!translation.Empty()) pose.position = translation.Sample(time);
    if (!rotation.Empty()) pose.rotation = rotation.Sample(time);
    if (!scale.Empty()) pose.scale = scale.Sample(time);
    return pose;
}

NodeChannels& AnimationClip::Channels(std::string_view node) {
    for (auto& n : nodes) {
        if (n.node == node) return n;
    }
    // Growing the vector can move its elements, so references and pointers from earlier Channels
    // or Find calls may no longer hold.
    nodes.push_back(NodeChannels{std::string(node), {}, {}, {}});
    return nodes.back();
}

const NodeChannels* AnimationClip::Find(std::string_view node) const {
    for (const auto& n : nodes) {
        if (n.node == node) return &n;
    }
    return nullptr;
}

void AnimationClip::RecomputeLength() {
    float last = 0.0f;
    for (const auto& n : nodes) {
        last = std::max({last, n.translation.LastTime(), n.rotation.LastTime(), n.scale.LastTime()});
    }
    length = last;
}

float AnimationClip::SampleTime(double playedSeconds, float length, bool loop) {
    if (length <= 0.0f || playedSeconds <= 0.0) return 0.0f;
    if (!loop) return static_cast<float>(std::min(playedSeconds, static_cast<double>(length)));
    // A 2 s loop played for 5 s samples at 1 s; at exactly 4 s it is back at 0, not at the last
    // key.
    return static_cast<float>(std::fmod(playedSeconds, static_cast<double>(length)));
}

bool ClipNameLoops(std::string_view name) {
    constexpr std::string_view suffix = "_Loop";
    // The size check comes first because the subtraction would wrap around for a name shorter than
    // the suffix.
    return (name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix) ||
           name.starts_with("Loco_");
}

}  // namespace quill::platform
