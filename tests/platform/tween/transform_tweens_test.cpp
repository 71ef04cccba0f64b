// Transform tweens through the frame loop: spaces of moves and rotations, scales, punches and shakes.
#include "platform/tween/transform_tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine_fixture.h"
#include "platform/scene/object.h"
#include "platform/tween/tween_manager.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;

// Steps a fresh Engine frame by frame and compares the transform with worked-out values. Thirty
// steps make one second, so a frame count stands for a tween time: Step(15) is the middle of a
// one-second tween. Moves, rotations and scales are checked directly at chosen frames. Punches and
// shakes go through Play, which sets a start pose, lets a callback make the tween and records the
// offset from that pose after each frame, and the tests then judge the whole recorded Track.
constexpr float Eps = 1e-4f;

// Same rotation, whatever the sign of the quaternion.
bool SameRotation(const glm::quat& a, const glm::quat& b, float eps = 1e-5f) {
    // A unit quaternion and its negative are the same rotation, hence the inner abs. The dot is
    // the cosine of half the angle between them, so an eps of 1e-5 still accepts about half a
    // degree of difference.
    return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < eps;
}
// Angles are in degrees, as in the tween calls, while glm builds the quaternion from radians.
glm::quat Euler(float x, float y, float z) {
    return glm::quat(glm::radians(glm::vec3(x, y, z)));
}

TEST(TransformTweens, MovesReachTheirEndInTheirOwnSpace) {
    Engine e;
    Object* parent = e.Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    Transform& world = e.Create("world", parent)->GetTransform();
    Transform& local = e.Create("local", parent)->GetTransform();
    Transform& axes = e.Create("axes", parent)->GetTransform();
    axes.SetLocalPosition({1, 2, 3});
    // A world-space end: with the parent at x = 10, the object has to finish at local (2, 1, 0).
    DoMove(world, {12, 1, 0}, 1.0f);
    DoLocalMove(local, {1, 2, 3}, 1.0f).SetEase(Ease::Linear);
    // Two single-axis tweens on one object combine.
    DoMoveX(axes, 15.0f, 1.0f);
    // The X tween aims at world 15, which is local 5, and this one ends after 15 frames. Neither
    // may write back the axes it does not own, so y stays 2 and the final local position is (5, 2,
    // -3).
    DoLocalMoveZ(axes, -3.0f, 0.5f);
    e.Step(15);
    EXPECT_NEAR(local.LocalPosition().y, 1.0f, Eps);
    EXPECT_FLOAT_EQ(axes.LocalPosition().z, -3.0f);
    e.Step(15);
    EXPECT_NEAR(glm::distance(world.Position(), glm::vec3(12, 1, 0)), 0.0f, Eps);
    EXPECT_EQ(local.LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(glm::distance(axes.LocalPosition(), glm::vec3(5, 2, -3)), 0.0f, Eps);
}

TEST(TransformTweens, RotationsTurnTheShortWayOrBeyondAFullTurn) {
    Engine e;
    Transform& fast = e.Create("fast")->GetTransform();
    Transform& spin = e.Create("spin")->GetTransform();
    Transform& quat = e.Create("quat")->GetTransform();
    Object* parent = e.Create("parent");
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    Transform& world = e.Create("world", parent)->GetTransform();
    DoLocalRotate(fast, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    // The end of a full relative turn is the same rotation as its start, so taking the short way
    // would not move at all. Only the halfway check, at 180 degrees, tells the two apart.
    DoLocalRotate(spin, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360).SetRelative().SetEase(Ease::Linear);
    DoLocalRotateQuaternion(quat, Euler(90, 0, 0), 1.0f).SetEase(Ease::Linear);
    // The parent is already turned by 90 degrees about y, so a world end of 180 leaves 90 for the
    // local rotation.
    DoRotate(world, {0, 180, 0}, 1.0f);
    e.Step(15);
    EXPECT_TRUE(SameRotation(fast.LocalRotation(), Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(spin.LocalRotation(), Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(quat.LocalRotation(), Euler(45, 0, 0)));
    e.Step(15);
    EXPECT_TRUE(SameRotation(fast.LocalRotation(), Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(spin.LocalRotation(), Euler(0, 0, 0)));
    EXPECT_TRUE(SameRotation(world.Rotation(), Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(world.LocalRotation(), Euler(0, 90, 0)));
}

TEST(TransformTweens, ScalesUniformlyOrPerAxis) {
    Engine e;
    Transform& uniform = e.Create("uniform")->GetTransform();
    Transform& axis = e.Create("axis")->GetTransform();
    DoScale(uniform, 2.0f, 1.0f);
    // Relative adds to the starting scale: 1 + 1 = 2 on x, while the zeros keep y and z at 1.
    DoScale(axis, {1, 0, 0}, 1.0f).SetRelative();
    e.Step(30);
    EXPECT_EQ(uniform.LocalScale(), glm::vec3(2));
    EXPECT_EQ(axis.LocalScale(), glm::vec3(2, 1, 1));
}

// Selects both the tween to make and the part of the transform that OffsetOf measures. Cast to int
// it labels failures: 0 is Position, 1 is Scale, 2 is Rotation.
enum class Channel { Position, Scale, Rotation };

// The channel's offset from `start` as a vector (rotation: Euler degrees of the difference).
glm::vec3 OffsetOf(const Transform& t, Channel channel, const glm::vec3& startPos,
                   const glm::vec3& startScale, const glm::quat& startRot) {
    switch (channel) {
        case Channel::Position:
            return t.LocalPosition() - startPos;
        case Channel::Scale:
            return t.LocalScale() - startScale;
        case Channel::Rotation:
            // The current rotation equals startRot times this difference, so an object back at its
            // start gives zero angles whatever its start rotation was.
            return glm::degrees(glm::eulerAngles(glm::inverse(startRot) * t.LocalRotation()));
    }
    return {};
}

struct Track {
    std::vector<glm::vec3> offsets;  // one per frame
    // Judged once, after the last frame, on position, scale and rotation together, so a tween that
    // disturbs another channel fails too.
    bool backAtStart = false;
};

// The pose has to be set and saved before make runs, or the offsets would not be measured from the
// tween's start. The frames must cover the whole tween, since backAtStart is read right after the
// last one.
template <typename MakeTween>
Track Play(Engine& e, Channel channel, int frames, MakeTween make) {
    Transform& t = e.Create("o")->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalScale({1, 1, 1});
    t.SetLocalRotation(Euler(10, 20, 30));
    const glm::vec3 pos = t.LocalPosition(), scale = t.LocalScale();
    const glm::quat rot = t.LocalRotation();
    make(t);
    Track run;
    for (int i = 0; i < frames; ++i) {
        e.Step(1);
        run.offsets.push_back(OffsetOf(t, channel, pos, scale, rot));
    }
    // Position and scale must match bit for bit. Rotation gets a small tolerance, tighter than the
    // default of SameRotation.
    run.backAtStart =
        t.LocalPosition() == pos && t.LocalScale() == scale && SameRotation(t.LocalRotation(), rot, 1e-6f);
    return run;
}

TEST(TransformTweens, PunchSwingsAndReturnsExactlyToItsStart) {
    for (Channel channel : {Channel::Position, Channel::Scale, Channel::Rotation}) {
        const glm::vec3 punch = channel == Channel::Rotation ? glm::vec3(0, 0, 30) : glm::vec3(0, 1, 0);
        for (float elasticity : {1.0f, 0.0f}) {
            Engine e;
            // Fifteen frames are exactly the 0.5 s of the punch, so the last sample is its end.
            Track run = Play(e, channel, 15, [&](Transform& t) {
                switch (channel) {
                    case Channel::Position:
                        DoPunchPosition(t, punch, 0.5f, 10, elasticity);
                        break;
                    case Channel::Scale:
                        DoPunchScale(t, punch, 0.5f, 10, elasticity);
                        break;
                    case Channel::Rotation:
                        DoPunchRotation(t, punch, 0.5f, 10, elasticity);
                        break;
                }
            });
            // leastAlong starts at zero and only drops when a sample lies on the far side of the
            // start, against the punch direction.
            float most = 0.0f, leastAlong = 0.0f;
            const glm::vec3 dir = glm::normalize(punch);
            for (const glm::vec3& o : run.offsets) {
                most = std::max(most, glm::length(o));
                leastAlong = std::min(leastAlong, glm::dot(o, dir));
            }
            const int c = static_cast<int>(channel);
            EXPECT_TRUE(run.backAtStart) << c;
            // For the 30 degree punch the widest swing must lie above 18 and at most 30.03
            // degrees.
            EXPECT_GT(most, 0.6f * glm::length(punch)) << c;
            EXPECT_LE(most, glm::length(punch) * 1.001f) << c;
            // Elasticity 0 never swings behind the start; full elasticity does.
            if (elasticity == 0.0f) {
                EXPECT_GE(leastAlong, -1e-4f) << c;
            } else {
                // Behind the start means at least a tenth of the punch: beyond -3 degrees for
                // rotation, beyond -0.1 for position and scale.
                EXPECT_LT(leastAlong, -0.1f * glm::length(punch)) << c;
            }
        }
    }
}

// Each call has its own engine, so no random state passes from one shake to the next. The seed is
// set before Play makes the tween, and the 30 frames cover its one-second duration.
Track Shake(uint64_t seed, Channel channel, const glm::vec3& strength, bool fadeOut) {
    Engine e;
    e.world.Rng().Seed(seed);
    return Play(e, channel, 30, [&](Transform& t) {
        switch (channel) {
            case Channel::Position:
                DoShakePosition(t, 1.0f, strength, 10, 90.0f, fadeOut);
                break;
            case Channel::Scale:
                DoShakeScale(t, 1.0f, strength, 10, 90.0f, fadeOut);
                break;
            case Channel::Rotation:
                DoShakeRotation(t, 1.0f, strength, 10, 90.0f, fadeOut);
                break;
        }
    });
}

TEST(TransformTweens, ShakeStaysWithinItsStrengthAndEndsAtItsStart) {
    for (Channel channel : {Channel::Position, Channel::Scale, Channel::Rotation}) {
        // One axis has zero strength, so the per-axis limit below also demands that this axis
        // stays still, within 1e-3.
        const glm::vec3 strength =
            channel == Channel::Rotation ? glm::vec3(0, 20, 10) : glm::vec3(0.5f, 0.25f, 0);
        Track run = Shake(5, channel, strength, true);
        const int c = static_cast<int>(channel);
        EXPECT_TRUE(run.backAtStart) << c;
        float most = 0.0f, lateMost = 0.0f;
        for (size_t i = 0; i < run.offsets.size(); ++i) {
            const glm::vec3& o = run.offsets[i];
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_LE(std::abs(o[axis]), strength[axis] + 1e-3f) << c << " axis " << axis;
            }
            most = std::max(most, glm::length(o));
            // Sample i is taken after i + 1 frames, so 24 to 29 are the last six of thirty, the
            // final fifth of the shake.
            if (i >= 24) lateMost = std::max(lateMost, glm::length(o));
        }
        // Guards against a shake that passes the upper limits by hardly moving. For the position
        // strength, of length about 0.56, the peak must exceed about 0.17.
        EXPECT_GT(most, 0.3f * glm::length(strength)) << c;
        // Fading: the last fifth stays within a fifth of the strength.
        EXPECT_LE(lateMost, 0.2f * glm::length(strength) + 1e-3f) << c;
    }
}

TEST(TransformTweens, ShakeRepeatsForTheSameSeed) {
    const glm::vec3 strength(1.0f);
    Track first = Shake(42, Channel::Position, strength, false);
    Track again = Shake(42, Channel::Position, strength, false);
    Track other = Shake(43, Channel::Position, strength, false);
    // Compares all 30 offsets exactly, so one differing frame is enough to fail.
    EXPECT_EQ(first.offsets, again.offsets);
    EXPECT_NE(first.offsets, other.offsets);
}

}  // namespace
}  // namespace quill::platform
