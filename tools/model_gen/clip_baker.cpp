// Hermite interpolation of keyed poses and the baking of their samples into glTF channels.
#include "model_gen/clip_baker.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quill::model_gen {

namespace {

// Evaluates keyed poses as curves over time and bakes the samples into node animations. A pose is
// flattened to a plain float vector so that interpolation and accents can treat angles, moves,
// scales and plant weights alike. SampleClip blends the two keys around a time, adds the accents
// and plants the limbs last. BakeClips validates and samples every clip first, noting which joints
// leave their rest translation or scale, and only then builds the channels from those samples.
constexpr size_t kPoseFloats = size_t(kJointCount) * 9 + size_t(kLimbCount);
using PoseVector = std::array<float, kPoseFloats>;

// The order (angles, moves, scales, then plant weights) must match Unflatten, and the count must
// match kPoseFloats.
PoseVector Flatten(const Pose& pose) {
    PoseVector v{};
    size_t k = 0;
    for (const auto* part : {&pose.euler, &pose.move, &pose.scale}) {
        for (const auto& e : *part) {
            v[k++] = e.x;
            v[k++] = e.y;
            v[k++] = e.z;
        }
    }
    for (float w : pose.plant) v[k++] = w;
    return v;
}

Pose Unflatten(const PoseVector& v) {
    Pose pose;
    size_t k = 0;
    for (auto* part : {&pose.euler, &pose.move, &pose.scale}) {
        for (auto& e : *part) {
            e.x = v[k++];
            e.y = v[k++];
            e.z = v[k++];
        }
    }
    // Curves can overshoot their keys and accents add up, so plant weights are brought back into
    // 0..1; the other values pass unchanged.
    for (float& w : pose.plant) w = std::clamp(v[k++], 0.0f, 1.0f);
    return pose;
}

// Slope per second at key i, taken between its two neighbours: values 0, 2, 6 at times 0, 1, 3
// give 6 / 3 = 2 at the middle key. Flat keys and the ends of a non-loop get zero, so the motion
// rests there.
PoseVector Tangent(const KeyedClip& clip, size_t i) {
    PoseVector zero{};
    const auto& keys = clip.keys;
    const size_t n = keys.size();
    if (keys[i].flat) return zero;
    size_t before = i, after = i;
    float span = 0.0f;
    if (i == 0 || i == n - 1) {
        if (!clip.loop || n < 3) return zero;
        // Across the seam: the key before the last and the key after the first.
        before = n - 2;
        after = 1;
        // The time across the seam is the last interval plus the first: keys at 0, 0.4 and 1.0
        // give 0.6 + 0.4 = 1.0. Both end keys get this same slope unless one is flat.
        span = (keys[n - 1].time - keys[n - 2].time) + (keys[1].time - keys[0].time);
    } else {
        before = i - 1;
        after = i + 1;
        span = keys[after].time - keys[before].time;
    }
    const PoseVector a = Flatten(keys[before].pose);
    const PoseVector b = Flatten(keys[after].pose);
    PoseVector m{};
    for (size_t k = 0; k < kPoseFloats; ++k) m[k] = (b[k] - a[k]) / span;
    return m;
}

void Validate(const KeyedClip& clip) {
    if (clip.keys.size() < 2 || clip.keys.front().time != 0.0f) {
        throw std::invalid_argument("clip " + clip.name + " needs keys from time 0");
    }
    for (size_t i = 1; i < clip.keys.size(); ++i) {
        // Strictly rising times keep the divisions by key distance in Tangent and SampleClip away
        // from zero; the negated test also rejects NaN.
        if (!(clip.keys[i].time > clip.keys[i - 1].time)) {
            throw std::invalid_argument("clip " + clip.name + " has keys out of order");
        }
    }
    // An exact comparison without tolerance, so the last key should be a copy of the first.
    if (clip.loop && Flatten(clip.keys.front().pose) != Flatten(clip.keys.back().pose)) {
        throw std::invalid_argument("loop " + clip.name + " does not end on its first pose");
    }
    for (const auto& accent : clip.accents) {
        // The small slack lets an accent end on the clip's last key despite rounding in start +
        // duration.
        if (accent.start < 0.0f || accent.start + accent.duration > clip.Length() + 1e-5f ||
            accent.duration <= 0.0f) {
            throw std::invalid_argument("clip " + clip.name + " has an accent outside its span");
        }
    }
}

float Ease(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// Rotations keep w >= 0 so equal rotations are equal keys in every clip.
glm::vec4 QuatKey(const glm::quat& q) {
    const glm::quat c = q.w < 0.0f ? -q : q;
    return {c.x, c.y, c.z, c.w};
}

}  // namespace

// Deltas are added, so a scale left at 1 would enlarge the joint instead of leaving it alone.
Pose Accent::ZeroDelta() {
    Pose d;
    d.scale.fill(glm::vec3(0.0f));
    d.plant.fill(0.0f);
    return d;
}

float Accent::Weight(float time) const {
    const float u = (time - start) / duration;
    if (u <= 0.0f || u >= 1.0f) return 0.0f;
    // Eases up to the peak and down again: start 1, duration 2 and peak 0.5 give u = 0.25 at time
    // 1.5 and a weight of Ease(0.5) = 0.5. A peak of 0 or 1 never divides by zero, because u is
    // strictly between 0 and 1 here.
    float w = u < peak ? Ease(u / peak) : Ease((1.0f - u) / (1.0f - peak));
    // Each pulse starts and ends at zero: two cycles touch zero at u = 0, 0.5 and 1 and leave the
    // full envelope at 0.25 and 0.75.
    if (cycles > 0) w *= 0.5f - 0.5f * std::cos(2.0f * 3.14159265f * float(cycles) * u);
    return w;
}

// Needs at least one key; times outside the clip hold the nearest end pose.
Pose SampleClip(const KeyedClip& clip, float time) {
    const auto& keys = clip.keys;
    Pose pose;
    if (time <= 0.0f) {
        pose = keys.front().pose;
    } else if (time >= keys.back().time) {
        pose = keys.back().pose;
    } else {
        // The search stays in bounds because time is below the last key's time here.
        size_t i = 0;
        while (keys[i + 1].time < time) ++i;
        if (keys[i + 1].time == time) {
            pose = keys[i + 1].pose;
        } else {
            const float h = keys[i + 1].time - keys[i].time;
            const float s = (time - keys[i].time) / h;
            const float s2 = s * s, s3 = s2 * s;
            // Cubic Hermite weights; at s = 0.5 they are 0.5, 0.125, 0.5 and -0.125. The slopes
            // are per second while s runs from 0 to 1, hence their factor h below.
            const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2,
                        h11 = s3 - s2;
            const PoseVector p0 = Flatten(keys[i].pose), p1 = Flatten(keys[i + 1].pose);
            const PoseVector m0 = Tangent(clip, i), m1 = Tangent(clip, i + 1);
            PoseVector v{};
            for (size_t k = 0; k < kPoseFloats; ++k) {
                v[k] = h00 * p0[k] + h10 * h * m0[k] + h01 * p1[k] + h11 * h * m1[k];
            }
            pose = Unflatten(v);
        }
    }
    PoseVector sum = Flatten(pose);
    bool accented = false;
    for (const auto& accent : clip.accents) {
        const float w = accent.Weight(time);
        if (w == 0.0f) continue;
        const PoseVector d = Flatten(accent.delta);
        for (size_t k = 0; k < kPoseFloats; ++k) sum[k] += w * d[k];
        accented = true;
    }
    // Without an active accent the pose skips the round trip through the clamp. Overlapping
    // accents are summed first and clamped once.
    if (accented) pose = Unflatten(sum);
    PlantLimbs(pose);
    return pose;
}

std::vector<Animation> BakeClips(const std::vector<KeyedClip>& clips,
                                 const std::array<int, kJointCount>& nodeOf, const Pose& rest, float fps) {
    struct Sampled {
        std::vector<float> times;
        std::vector<std::array<LocalTransform, kJointCount>> locals;
    };
    std::vector<Sampled> sampled;
    std::array<LocalTransform, kJointCount> restLocal{};
    for (int j = 0; j < kJointCount; ++j) restLocal[size_t(j)] = JointLocal(rest, Joint(j));
    // Gathered over all clips, so a joint that moves in one clip gets a translation channel in
    // every clip, including those that keep it at rest.
    std::array<bool, kJointCount> moves{}, scales{};

    for (const auto& clip : clips) {
        Validate(clip);
        Sampled s;
        const float length = clip.Length();
        for (int frame = 0;; ++frame) {
            const float t = float(frame) / fps;
            // Stops a quarter frame early so that the end key added below never crowds a regular
            // one. At 30 fps a length of 1.005 drops the frame at 1.0, while a length of 1.01
            // keeps it.
            if (t >= length - 0.25f / fps) break;
            s.times.push_back(t);
        }
        s.times.push_back(length);
        for (float t : s.times) {
            const Pose pose = SampleClip(clip, t);
            std::array<LocalTransform, kJointCount> locals{};
            for (int j = 0; j < kJointCount; ++j) {
                locals[size_t(j)] = JointLocal(pose, Joint(j));
                if (locals[size_t(j)].translation != restLocal[size_t(j)].translation)
                    moves[size_t(j)] = true;
                if (locals[size_t(j)].scale != restLocal[size_t(j)].scale) scales[size_t(j)] = true;
            }
            s.locals.push_back(locals);
        }
        sampled.push_back(std::move(s));
    }

    std::vector<Animation> animations;
    for (size_t c = 0; c < clips.size(); ++c) {
        const Sampled& s = sampled[c];
        Animation animation;
        animation.name = clips[c].name;
        auto addChannel = [&](int joint, ChannelPath path, auto&& value) {
            Channel channel;
            channel.node = nodeOf[size_t(joint)];
            channel.path = path;
            for (const auto& locals : s.locals) channel.values.push_back(value(locals[size_t(joint)]));
            const bool constant =
                std::all_of(channel.values.begin(), channel.values.end(),
                            [&](const glm::vec4& v) { return v == channel.values.front(); });
            if (constant) {
                // Two equal keys at 0 and at the end hold the value and still span the whole clip.
                channel.values = {channel.values.front(), channel.values.front()};
                channel.times = {0.0f, s.times.back()};
            } else {
                channel.times = s.times;
            }
            animation.channels.push_back(std::move(channel));
        };
        for (int j = 0; j < kJointCount; ++j) {
            addChannel(j, ChannelPath::Rotation, [](const LocalTransform& l) { return QuatKey(l.rotation); });
            if (moves[size_t(j)]) {
                addChannel(j, ChannelPath::Translation,
                           [](const LocalTransform& l) { return glm::vec4(l.translation, 0.0f); });
            }
            if (scales[size_t(j)]) {
                addChannel(j, ChannelPath::Scale,
                           [](const LocalTransform& l) { return glm::vec4(l.scale, 0.0f); });
            }
        }
        animations.push_back(std::move(animation));
    }
    return animations;
}

}  // namespace quill::model_gen
