// Key sampling (linear, step, slerp), clip time wrapping and pose blending.
#include "platform/anim/animation_clip.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace quill::platform {
namespace {

// Checks the animation data layer without a scene, from single key tracks to node channels, clip
// timing and the blend of two poses. Rotations are compared as the heading of the turned +Z axis,
// because a quaternion and its negative are the same rotation and a comparison by component would
// tell them apart. Headings come back between -180 and 180 degrees, so tests near the half turn
// have to allow for either sign.
float YawDegrees(const glm::quat& q) {
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// Turns about +Y, the inverse of the heading measured above: 90 degrees takes +Z to +X, which
// reads as 90 again.
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

TEST(AnimationClip, Vec3TracksSampleLinearlyOrInSteps) {
    Track<glm::vec3> track;
    // The segments last 1 s and 2 s, so a sampler that ignored their lengths would fail. Time 2.0
    // is halfway through the second one and gives y = 10.
    track.times = {0.0f, 1.0f, 3.0f};
    track.values = {glm::vec3(0), glm::vec3(10, 0, 0), glm::vec3(10, 20, 0)};
    struct Case {
        Interpolation interpolation;
        float time;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {Interpolation::Linear, -1.0f, {0, 0, 0}},  // before the first key: the first value
        {Interpolation::Linear, 0.25f, {2.5f, 0, 0}}, {Interpolation::Linear, 1.0f, {10, 0, 0}},  // on a key
        {Interpolation::Linear, 2.0f, {10, 10, 0}},  // an uneven segment
        {Interpolation::Linear, 9.0f, {10, 20, 0}},  // after the last key: the last value
        {Interpolation::Step, 0.99f, {0, 0, 0}},      {Interpolation::Step, 1.0f, {10, 0, 0}},
        {Interpolation::Step, 2.9f, {10, 0, 0}},      {Interpolation::Step, 3.0f, {10, 20, 0}},
    };
    for (const Case& c : cases) {
        // One track serves all cases, so the mode is set again before each sample. In Step mode a
        // key's value holds until the next key's exact time: 0.99 still shows the first key, 1.0
        // the second.
        track.interpolation = c.interpolation;
        glm::vec3 v = track.Sample(c.time);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.time;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.time;
    }
}

TEST(AnimationClip, RotationsSlerpTheShortWay) {
    Track<glm::quat> track;
    track.times = {0.0f, 1.0f};
    track.values = {Yaw(0), Yaw(90)};
    // The midpoint alone cannot tell slerp from a normalized lerp, since both give 45. At a
    // quarter of the way a lerp would give about 21.6 degrees and not 22.5.
    EXPECT_NEAR(YawDegrees(track.Sample(0.5f)), 45.0f, 1e-3f);
    EXPECT_NEAR(YawDegrees(track.Sample(0.25f)), 22.5f, 1e-3f) << "constant angular speed, not a lerp";
    // -q is the same rotation as q: the way between must not go round the long side.
    track.values = {Yaw(0), -Yaw(90)};
    EXPECT_NEAR(YawDegrees(track.Sample(0.5f)), 45.0f, 1e-3f);
    // The short way is 20 degrees through the half turn. The midpoint may read as 180 or -180,
    // hence the absolute value.
    track.values = {Yaw(170), Yaw(-170)};
    EXPECT_NEAR(std::abs(YawDegrees(track.Sample(0.5f))), 180.0f, 1e-3f);
    track.interpolation = Interpolation::Step;
    EXPECT_NEAR(YawDegrees(track.Sample(0.5f)), 170.0f, 1e-3f);
}

TEST(AnimationClip, ChannelsReplaceOnlyWhatTheyKey) {
    AnimationClip clip("Wave");
    NodeChannels& ear = clip.Channels("Ear_L");
    ear.rotation.times = {0.0f, 2.0f};
    ear.rotation.values = {Yaw(0), Yaw(60)};
    // Asking again for the same node returns the same channels, so keys can be added in several
    // places. Find does not create an entry for an unknown node.
    EXPECT_EQ(&clip.Channels("Ear_L"), &ear);
    EXPECT_EQ(clip.Find("Ear_R"), nullptr);
    // Keys are written straight into the track, so the length has to be derived again from the
    // last key time.
    clip.RecomputeLength();
    EXPECT_FLOAT_EQ(clip.length, 2.0f);

    NodePose rest{{1, 2, 3}, Yaw(10), {2, 2, 2}};
    NodePose pose = ear.Sample(1.0f, rest);
    EXPECT_EQ(pose.position, rest.position);
    EXPECT_EQ(pose.scale, rest.scale);
    // The keyed rotation replaces the rest rotation: 30 degrees, not 30 on top of the resting 10.
    EXPECT_NEAR(YawDegrees(pose.rotation), 30.0f, 1e-3f);
}

// Looping time wraps, so 2.5 s of a 2 s clip shows 0.5 and exactly 4.0 shows the start. Without
// looping it stops at the end. Negative time gives 0 even in a loop, not a position counted back
// from the end.
TEST(AnimationClip, SampleTimeWrapsLoopsAndHoldsTheRest) {
    struct Case {
        double played;
        bool loop;
        float expected;
    };
    for (const Case& c : {Case{0.5, false, 0.5f}, Case{2.5, false, 2.0f}, Case{2.5, true, 0.5f},
                          Case{4.0, true, 0.0f}, Case{-1.0, true, 0.0f}}) {
        EXPECT_NEAR(AnimationClip::SampleTime(c.played, 2.0f, c.loop), c.expected, 1e-6f)
            << c.played << c.loop;
    }
    // A clip of zero length has no period to wrap by and gives 0.
    EXPECT_EQ(AnimationClip::SampleTime(5.0, 0.0f, true), 0.0f);
}

// The marker counts at the end of the name and not at the start, while the walking clip loops
// without it.
TEST(AnimationClip, LoopingFollowsTheClipName) {
    struct Case {
        const char* name;
        bool loops;
    };
    for (const Case& c : {Case{"Sitting_00_Loop", true}, Case{"Loco_Walk", true}, Case{"Stand_01", false},
                          Case{"Trans_WalkStart", false}, Case{"Loop_Sitting", false}, Case{"_Loop", true}}) {
        EXPECT_EQ(ClipNameLoops(c.name), c.loops) << c.name;
    }
}

TEST(AnimationClip, BlendPoseLerpsPositionAndScaleAndSlerpsRotation) {
    NodePose a{{0, 0, 0}, Yaw(0), {1, 1, 1}};
    NodePose b{{4, 0, -2}, Yaw(80), {3, 1, 1}};
    NodePose half = BlendPose(a, b, 0.5f);
    EXPECT_EQ(half.position, glm::vec3(2, 0, -1));
    EXPECT_EQ(half.scale, glm::vec3(2, 1, 1));
    EXPECT_NEAR(YawDegrees(half.rotation), 40.0f, 1e-3f);
    // Weight 0 gives the first pose and weight 1 the second, so the order of the arguments
    // matters.
    EXPECT_NEAR(YawDegrees(BlendPose(a, b, 0.0f).rotation), 0.0f, 1e-3f);
    EXPECT_NEAR(YawDegrees(BlendPose(a, b, 1.0f).rotation), 80.0f, 1e-3f);
}

}  // namespace
}  // namespace quill::platform
