// AnimationClip: keyed translation, rotation and scale channels per named node, and the pose they sample to.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace quill::platform {

// One node's local transform.
struct NodePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Per node: lerp of position and scale, shortest-path slerp of rotation. `t` in 0..1.
NodePose BlendPose(const NodePose& a, const NodePose& b, float t);

enum class Interpolation { Linear, Step };

// Keys in increasing time order. Before the first key the first value holds, after the last the last.
// Linear interpolates between neighbours (slerp for rotations); Step keeps a key's value until the next one.
template <typename T>
struct Track {
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    std::vector<T> values;

    bool Empty() const { return times.empty(); }
    float LastTime() const { return times.empty() ? 0.0f : times.back(); }
    T Sample(float time) const;
};

extern template struct Track<glm::vec3>;
extern template struct Track<glm::quat>;

struct NodeChannels {
    std::string node;
    Track<glm::vec3> translation;
    Track<glm::quat> rotation;
    Track<glm::vec3> scale;

    // `rest` with the keyed channels replaced by their values at `time`.
    NodePose Sample(float time, const NodePose& rest) const;
};

class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name) : name(std::move(name)) {}

    std::string name;
    // Seconds from the first moment to the last key; RecomputeLength() sets it from the keys.
    float length = 0.0f;
    // Looping clips wrap around; the others hold their last pose once played through.
    bool loop = false;
    std::vector<NodeChannels> nodes;

    // The channels of `node`, added if missing.
    NodeChannels& Channels(std::string_view node);
    const NodeChannels* Find(std::string_view node) const;
    void RecomputeLength();

    // Where a clip of `length` seconds is sampled after `playedSeconds`: wrapped for loops, held at the end
    // otherwise.
    static float SampleTime(double playedSeconds, float length, bool loop);
};

// The naming rule for clips that loop: a "_Loop" suffix, or locomotion cycles ("Loco_" prefix).
bool ClipNameLoops(std::string_view name);

}  // namespace quill::platform
