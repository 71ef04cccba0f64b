// Transform tweens, with the swing of punches and the random path of shakes.
#include "platform/tween/transform_tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/random/random.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"

namespace quill::platform {
namespace {

// Builds tweens that move, turn and scale a Transform. Each is a pair of functions handed to the
// world's TweenManager, with the transform's object as target. Value tweens go through Drive with
// a getter, a setter and an end value. Euler turns, punches and shakes use Custom instead: a begin
// function records the start, and an apply function turns progress u into a write. The functions
// keep a raw Transform pointer, so they rely on the target, whose destruction ends the tween.
// Punch and Shake supply only an offset for each u, which DriveShape applies to the recorded
// start.
TweenManager& TweensOf(Transform& t) {
    return t.GetObject().GetWorld().Tweens();
}

// Callers name T themselves, as in Drive<float>, because T cannot be deduced from a lambda passed
// as a std::function.
template <typename T>
Tween Drive(Transform& t, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
    return TweensOf(t).To<T>(std::move(get), std::move(set), to, duration, &t.GetObject());
}

// One axis of a vector property, leaving the other axes as they are at each step.
Tween DriveAxis(Transform& t, bool world, int axis, float to, float duration) {
    Transform* tr = &t;
    auto get = [tr, world, axis] { return (world ? tr->Position() : tr->LocalPosition())[axis]; };
    auto set = [tr, world, axis](float v) {
        // The whole vector is read again at each step, so tweens on different axes can run
        // together: if another one has just set y to 5, an x step writes that 5 back, not an older
        // y.
        glm::vec3 p = world ? tr->Position() : tr->LocalPosition();
        p[axis] = v;
        if (world) {
            tr->SetPosition(p);
        } else {
            tr->SetLocalPosition(p);
        }
    };
    return Drive<float>(t, get, set, to, duration);
}

// GLM takes and returns Euler angles in radians, hence the conversion here and in ToEuler.
// Different angles can describe one rotation, so going to a quaternion and back need not return
// the same angles.
glm::quat FromEuler(const glm::vec3& degrees) {
    return glm::quat(glm::radians(degrees));
}
glm::vec3 ToEuler(const glm::quat& q) {
    return glm::degrees(glm::eulerAngles(q));
}

// Keeps both ends as quaternions and as Euler angles, since Fast blends the former and
// FastBeyond360 the latter. For a relative (0, 360, 0) from zero angles, both quaternions are the
// same orientation and slerp shows no turn, while the angles pass through 90 at u 0.25 and 180 at
// u 0.5.
Tween DriveEuler(Transform& t, bool world, const glm::vec3& to, float duration, RotateMode mode) {
    Transform* tr = &t;
    struct State {
        glm::quat startQ{1, 0, 0, 0}, endQ{1, 0, 0, 0};
        glm::vec3 startE{0}, endE{0};
    };
    // Shared because begin writes the state and apply reads it later; captured by value, each
    // lambda would have its own copy.
    auto s = std::make_shared<State>();
    auto get = [tr, world] { return world ? tr->Rotation() : tr->LocalRotation(); };
    auto set = [tr, world](const glm::quat& q) {
        if (world) {
            tr->SetRotation(q);
        } else {
            tr->SetLocalRotation(q);
        }
    };
    // The order matters: endE needs startE, which needs startQ. Angles are recovered from the
    // quaternion, so an x turn set as 270 degrees reads as -90, and a relative 90 then ends at 0.
    auto begin = [s, get, to](bool relative) {
        s->startQ = get();
        s->startE = ToEuler(s->startQ);
        s->endE = relative ? s->startE + to : to;
        s->endQ = FromEuler(s->endE);
    };
    auto apply = [s, set, mode](double u) {
        // The two ends write the stored quaternions directly, so no rounding from slerp or the
        // angle conversion shows there.
        if (u == 0.0) return set(s->startQ);
        if (u == 1.0) return set(s->endQ);
        // Incremental loops give u beyond 1, and both formulas then carry the turn on past the
        // end: at 1.5 the angles are startE plus one and a half changes.
        if (mode == RotateMode::Fast) return set(glm::slerp(s->startQ, s->endQ, static_cast<float>(u)));
        set(FromEuler(s->startE + (s->endE - s->startE) * static_cast<float>(u)));
    };
    return TweensOf(t).Custom(duration, begin, apply, &t.GetObject());
}

// Where a shaped tween (punch, shake) reads and writes, and how an offset applies to the start value.
enum class Channel { Position, Scale, Rotation };

// Each step writes start plus offset, not current value plus offset, so offsets do not pile up.
// Anything else writing the same property meanwhile is overwritten.
Tween DriveShape(Transform& t, Channel channel, float duration, std::function<glm::vec3(double u)> offsetAt) {
    Transform* tr = &t;
    struct Start {
        glm::vec3 position{0}, scale{1};
        glm::quat rotation{1, 0, 0, 0};
    };
    auto start = std::make_shared<Start>();
    // The relative flag is ignored, since a shape has no end value that it could apply to.
    auto begin = [tr, start](bool) { *start = {tr->LocalPosition(), tr->LocalScale(), tr->LocalRotation()}; };
    auto apply = [tr, start, channel, offsetAt = std::move(offsetAt)](double u) {
        // Loops past the first (incremental) replay the same shape.
        double within = u - std::floor(u);
        // At u 1 or 2 the fraction is 0 and the offset is forced to zero, so a finished loop rests
        // on the start. At u 1.25 the shape is read at 0.25 again.
        glm::vec3 offset = (u > 0.0 && within == 0.0) ? glm::vec3(0.0f) : offsetAt(within);
        switch (channel) {
            case Channel::Position:
                tr->SetLocalPosition(start->position + offset);
                break;
            case Channel::Scale:
                tr->SetLocalScale(start->scale + offset);
                break;
            case Channel::Rotation:
                // The offset multiplies on the right, so it turns about the axes of the start
                // rotation, not the parent's. A zero offset writes the stored rotation untouched.
                tr->SetLocalRotation(offset == glm::vec3(0.0f) ? start->rotation
                                                               : start->rotation * FromEuler(offset));
                break;
        }
    };
    return TweensOf(t).Custom(duration, begin, apply, &t.GetObject()).SetEase(Ease::Linear);
}

// Rounds down: 10 per second over 0.25 s is 2.5, so 2, and over 0.5 s it is 5. The minimum of 2
// leaves Shake at least one point between its resting ends.
int ShapeSteps(int vibrato, float duration) {
    return std::max(2, static_cast<int>(vibrato * duration));
}

Tween Punch(Transform& t, Channel channel, const glm::vec3& punch, float duration, int vibrato,
            float elasticity) {
    const int swings = ShapeSteps(vibrato, duration);
    const float back = std::clamp(elasticity, 0.0f, 1.0f);
    return DriveShape(t, channel, duration, [punch, swings, back](double u) {
        if (u <= 0.0 || u >= 1.0) return glm::vec3(0.0f);
        double wave = std::sin(std::numbers::pi * swings * u);
        if (wave < 0.0) wave *= back;
        return punch * static_cast<float>((1.0 - u) * wave);
    });
}

// A random unit vector using only the axes where `mask` is 1.
glm::vec3 RandomDirection(Random& rng, const glm::vec3& mask) {
    // Drawing in a cube and keeping only points inside the unit ball stops directions from
    // favoring the corners; very short vectors are dropped as well. If no draw fits, the diagonal
    // of the mask is used, so the mask must not be zero.
    for (int attempt = 0; attempt < 32; ++attempt) {
        glm::vec3 v(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
        v *= mask;
        float len2 = glm::dot(v, v);
        if (len2 > 0.01f && len2 <= 1.0f) return v / std::sqrt(len2);
    }
    return glm::normalize(mask);
}

Tween Shake(Transform& t, Channel channel, float duration, const glm::vec3& strength, int vibrato,
            float randomness, bool fadeOut) {
    const int steps = ShapeSteps(vibrato, duration);
    auto points = std::make_shared<std::vector<glm::vec3>>(steps + 1, glm::vec3(0.0f));
    const glm::vec3 mask(strength.x != 0.0f, strength.y != 0.0f, strength.z != 0.0f);
    // With no strength at all the points stay zero, nothing is drawn from the generator, and
    // RandomDirection is not given a zero mask.
    if (mask != glm::vec3(0.0f)) {
        Random& rng = t.GetObject().GetWorld().Rng();
        const float spread = glm::radians(std::clamp(randomness, 0.0f, 180.0f));
        glm::vec3 dir = RandomDirection(rng, mask);
        // Points 0 and steps are left at zero, so the shake starts and ends at rest even without
        // fadeOut.
        for (int i = 1; i < steps; ++i) {
            // With 5 steps the fading factors are 0.8, 0.6, 0.4 and 0.2.
            float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(steps) : 1.0f;
            (*points)[i] = dir * strength * fade;
            // Next: straight back against this one, turned by up to `randomness` within the shaking axes.
            glm::vec3 axis = glm::cross(dir, RandomDirection(rng, mask));
            float angle = rng.Range(-spread, spread);
            dir = -dir;
            // With a single shaking axis the cross product is zero and cannot be normalized, so
            // the direction only flips. With two, it points along the third axis and the turn
            // stays in their plane.
            if (glm::dot(axis, axis) > 1e-8f) dir = glm::angleAxis(angle, glm::normalize(axis)) * dir;
            // Clears rounding residue from the resting axes and restores unit length, so errors do
            // not grow from step to step.
            dir = glm::normalize(dir * mask);
        }
    }
    return DriveShape(t, channel, duration, [points, steps](double u) {
        double x = std::clamp(u, 0.0, 1.0) * steps;
        // With 5 steps, u 0.5 gives x 2.5, halfway between points 2 and 3. At u 1 the cap keeps i
        // + 1 inside the vector, and f becomes 1, which is the last point.
        int i = std::min(static_cast<int>(x), steps - 1);
        float f = static_cast<float>(x - i);
        return (*points)[i] + ((*points)[i + 1] - (*points)[i]) * f;
    });
}

}  // namespace

Tween DoMove(Transform& t, const glm::vec3& to, float duration) {
    Transform* tr = &t;
    return Drive<glm::vec3>(
        t, [tr] { return tr->Position(); }, [tr](glm::vec3 p) { tr->SetPosition(p); }, to, duration);
}
// Axis 0, 1 or 2 indexes x, y or z; true selects the world position and false the local one.
Tween DoMoveX(Transform& t, float to, float duration) {
    return DriveAxis(t, true, 0, to, duration);
}
Tween DoMoveY(Transform& t, float to, float duration) {
    return DriveAxis(t, true, 1, to, duration);
}
Tween DoMoveZ(Transform& t, float to, float duration) {
    return DriveAxis(t, true, 2, to, duration);
}

Tween DoLocalMove(Transform& t, const glm::vec3& to, float duration) {
    Transform* tr = &t;
    return Drive<glm::vec3>(
        t, [tr] { return tr->LocalPosition(); }, [tr](glm::vec3 p) { tr->SetLocalPosition(p); }, to,
        duration);
}
Tween DoLocalMoveX(Transform& t, float to, float duration) {
    return DriveAxis(t, false, 0, to, duration);
}
Tween DoLocalMoveY(Transform& t, float to, float duration) {
    return DriveAxis(t, false, 1, to, duration);
}
Tween DoLocalMoveZ(Transform& t, float to, float duration) {
    return DriveAxis(t, false, 2, to, duration);
}

Tween DoRotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    return DriveEuler(t, true, eulerDegrees, duration, mode);
}
Tween DoLocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    return DriveEuler(t, false, eulerDegrees, duration, mode);
}
// The end is a plain orientation with no angles behind it, so unlike DoRotate this cannot express
// a full turn.
Tween DoRotateQuaternion(Transform& t, const glm::quat& to, float duration) {
    Transform* tr = &t;
    return Drive<glm::quat>(
        t, [tr] { return tr->Rotation(); }, [tr](glm::quat q) { tr->SetRotation(q); }, to, duration);
}
Tween DoLocalRotateQuaternion(Transform& t, const glm::quat& to, float duration) {
    Transform* tr = &t;
    return Drive<glm::quat>(
        t, [tr] { return tr->LocalRotation(); }, [tr](glm::quat q) { tr->SetLocalRotation(q); }, to,
        duration);
}

Tween DoScale(Transform& t, const glm::vec3& to, float duration) {
    Transform* tr = &t;
    return Drive<glm::vec3>(
        t, [tr] { return tr->LocalScale(); }, [tr](glm::vec3 s) { tr->SetLocalScale(s); }, to, duration);
}
// All three axes end equal, whatever the start: (1, 2, 1) scaled to 3 ends at (3, 3, 3).
Tween DoScale(Transform& t, float uniform, float duration) {
    return DoScale(t, glm::vec3(uniform), duration);
}

Tween DoPunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Channel::Position, punch, duration, vibrato, elasticity);
}
Tween DoPunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Channel::Scale, punch, duration, vibrato, elasticity);
}
Tween DoPunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration, int vibrato,
                      float elasticity) {
    return Punch(t, Channel::Rotation, punchDegrees, duration, vibrato, elasticity);
}

Tween DoShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(t, Channel::Position, duration, strength, vibrato, randomness, fadeOut);
}
// One strength for every axis. At 0 the tween still runs its duration but keeps writing the start
// value.
Tween DoShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(t, Channel::Position, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween DoShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                   bool fadeOut) {
    return Shake(t, Channel::Scale, duration, strength, vibrato, randomness, fadeOut);
}
Tween DoShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
    return Shake(t, Channel::Scale, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween DoShakeRotation(Transform& t, float duration, const glm::vec3& strengthDegrees, int vibrato,
                      float randomness, bool fadeOut) {
    return Shake(t, Channel::Rotation, duration, strengthDegrees, vibrato, randomness, fadeOut);
}
// The strength scales a unit direction, so the axes share it: along the diagonal, 90 degrees gives
// about 52 on each axis.
Tween DoShakeRotation(Transform& t, float duration, float strengthDegrees, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(t, Channel::Rotation, duration, glm::vec3(strengthDegrees), vibrato, randomness, fadeOut);
}

}  // namespace quill::platform
