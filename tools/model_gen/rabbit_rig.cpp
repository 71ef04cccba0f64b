// Joint table of the rabbit, pose conversion and the ground-contact solver for its paws and feet.
#include "model_gen/rabbit_rig.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace quill::model_gen {

namespace {

constexpr Joint kRoot = Joint::Count;

// A leg, its paw or foot, and the points of the sole (in the paw's frame, from its pivot) that touch the
// ground when it lies flat: heel or wrist and toes.
struct LimbChain {
    Joint leg;
    Joint paw;
    glm::vec3 heel;
    glm::vec3 toes;
};
constexpr std::array<LimbChain, kLimbCount> kLimbs{{
    {Joint::FrontLeg_L, Joint::FrontPaw_L, {0.0f, -0.011f, -0.004f}, {0.0f, -0.011f, 0.024f}},
    {Joint::FrontLeg_R, Joint::FrontPaw_R, {0.0f, -0.011f, -0.004f}, {0.0f, -0.011f, 0.024f}},
    {Joint::HindLeg_L, Joint::HindFoot_L, {0.0f, -0.011f, -0.008f}, {0.0f, -0.01f, 0.072f}},
    {Joint::HindLeg_R, Joint::HindFoot_R, {0.0f, -0.011f, -0.008f}, {0.0f, -0.01f, 0.072f}},
}};

glm::mat4 LocalMatrix(const Pose& pose, Joint j) {
    const LocalTransform t = JointLocal(pose, j);
    return glm::translate(glm::mat4(1.0f), t.translation) * glm::mat4_cast(t.rotation) *
           glm::scale(glm::mat4(1.0f), t.scale);
}

// The parent's model-space matrix of a joint.
glm::mat4 ParentWorld(const Pose& pose, Joint j) {
    const Joint parent = Info(j).parent;
    if (parent == kRoot) return glm::mat4(1.0f);
    return ParentWorld(pose, parent) * LocalMatrix(pose, parent);
}

// A root of f near `start` (degrees): secant steps from `start` when they settle within 45 degrees of it,
// otherwise the root nearest to `start` within +-150 degrees (the + side first on a tie), or the best value
// found when there is none.
template <typename F>
float SolveNear(float start, F&& f) {
    const float f0 = f(start);
    if (f0 == 0.0f) return start;
    {
        float a = start, fa = f0, b = start + 1.0f, fb = f(b);
        for (int i = 0; i < 12 && fb != fa; ++i) {
            const float c = b - fb * (b - a) / (fb - fa);
            a = b;
            fa = fb;
            b = c;
            fb = f(b);
            if (std::fabs(fb) < 1e-7f) {
                if (std::fabs(b - start) <= 45.0f) return b;
                break;
            }
        }
    }
    constexpr float kStep = 4.0f;
    float best = start;
    float bestAbs = std::fabs(f0);
    float previous[2] = {f0, f0};
    for (int i = 1; i <= 38; ++i) {
        for (int s = 0; s < 2; ++s) {
            const float side = s == 0 ? 1.0f : -1.0f;
            const float x1 = start + side * kStep * float(i);
            const float x0 = x1 - side * kStep;
            const float f1 = f(x1);
            if (std::fabs(f1) < bestAbs) {
                bestAbs = std::fabs(f1);
                best = x1;
            }
            if ((previous[s] <= 0.0f) != (f1 <= 0.0f)) {
                float lo = x0, hi = x1, flo = previous[s];
                for (int k = 0; k < 30; ++k) {
                    const float mid = 0.5f * (lo + hi);
                    const float fm = f(mid);
                    if ((flo <= 0.0f) == (fm <= 0.0f)) {
                        lo = mid;
                        flo = fm;
                    } else {
                        hi = mid;
                    }
                }
                return 0.5f * (lo + hi);
            }
            previous[s] = f1;
        }
    }
    // Out of reach: refine the closest approach so neighbouring frames do not jump between scan steps.
    float lo = best - kStep, hi = best + kStep;
    for (int k = 0; k < 24; ++k) {
        const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
        if (std::fabs(f(m1)) < std::fabs(f(m2))) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return 0.5f * (lo + hi);
}

}  // namespace

glm::mat4 EarRest(bool left) {
    const glm::vec3 base(left ? kEarBase.x : -kEarBase.x, kEarBase.y, kEarBase.z);
    const glm::vec3 angles = left ? kEarAngles : glm::vec3(kEarAngles.x, -kEarAngles.y, -kEarAngles.z);
    return glm::translate(glm::mat4(1.0f), base) * glm::mat4_cast(EulerToQuat(angles));
}

glm::vec3 EarBent(const glm::vec3& p) {
    const float radius = kEarLength / kEarBend;
    const float theta = kEarBend * p.y / kEarLength;
    return {p.x, radius * std::sin(theta) + p.z * std::sin(theta),
            -radius * (1.0f - std::cos(theta)) + p.z * std::cos(theta)};
}

glm::vec3 EarRestPoint(bool left, float along) {
    glm::vec3 p = EarBent(glm::vec3(0.0f, along, 0.0f));
    if (!left) p.x = -p.x;
    return glm::vec3(EarRest(left) * glm::vec4(p, 1.0f));
}

glm::vec3 EyeDirection() {
    return glm::vec3(glm::mat4_cast(EulerToQuat({-kEyePitch, kEyeYaw, 0.0f})) * glm::vec4(0, 0, 1, 0));
}

// The eye's centre, set into the head so a little under half of it shows.
glm::vec3 EyeRestCenter(bool left) {
    const glm::vec3 d = EyeDirection();
    const float surface = 1.0f / glm::length(d / kHeadRadii);
    glm::vec3 p = kHeadCenter + d * (surface - 0.0052f);
    if (!left) p.x = -p.x;
    return p;
}

glm::mat4 EyeFrame() {
    return glm::mat4_cast(EulerToQuat({-kEyePitch, kEyeYaw, 0.0f}));
}

namespace {
// Where the lid sits over the eye when lifted, in the eye's frame: just under the eye's middle and a
// little out of it, so it covers the lower part of the eye.
constexpr glm::vec3 kLidOverEye{0.0f, -0.0075f, 0.0045f};
// How far into the head it hides, along the eye's direction.
constexpr float kLidHideDepth = 0.021f;
// How much lower a barely lifted lid sits than a fully lifted one.
constexpr float kLidDrop = 0.012f;

glm::vec3 Mirrored(glm::vec3 v, bool left) {
    if (!left) v.x = -v.x;
    return v;
}
}  // namespace

glm::vec3 LidBlissMove(bool left, float amount) {
    // Out of the head over the first quarter, so even a little bliss shows a lid; then higher with more.
    const float out = std::clamp(amount * 4.0f, 0.0f, 1.0f);
    const glm::vec3 eyeUp(EyeFrame() * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
    return Mirrored(out * (EyeDirection() * kLidHideDepth - eyeUp * (kLidDrop * (1.0f - amount))), left);
}

glm::vec3 LidRestCenter(bool left) {
    const glm::vec3 over = EyeRestCenter(true) + glm::vec3(EyeFrame() * glm::vec4(kLidOverEye, 0.0f));
    return Mirrored(over - EyeDirection() * kLidHideDepth, left);
}

const std::array<JointInfo, kJointCount>& Joints() {
    static const std::array<JointInfo, kJointCount> joints{{
        {"Hips", kRoot, {0.0f, 0.062f, -0.045f}},
        {"Body", Joint::Hips, {0.0f, 0.062f, -0.045f}},
        {"Tail", Joint::Body, {0.0f, 0.05f, -0.112f}},
        {"HindLeg_L", Joint::Hips, {0.047f, 0.062f, -0.045f}},
        {"HindFoot_L", Joint::HindLeg_L, {0.047f, 0.012f, -0.088f}},
        {"HindLeg_R", Joint::Hips, {-0.047f, 0.062f, -0.045f}},
        {"HindFoot_R", Joint::HindLeg_R, {-0.047f, 0.012f, -0.088f}},
        {"Chest", Joint::Body, {0.0f, 0.09f, 0.03f}},
        {"FrontLeg_L", Joint::Chest, {0.028f, 0.08f, 0.056f}},
        {"FrontPaw_L", Joint::FrontLeg_L, {0.028f, 0.012f, 0.068f}},
        {"FrontLeg_R", Joint::Chest, {-0.028f, 0.08f, 0.056f}},
        {"FrontPaw_R", Joint::FrontLeg_R, {-0.028f, 0.012f, 0.068f}},
        {"Neck", Joint::Chest, {0.0f, 0.13f, 0.05f}},
        {"Head", Joint::Neck, {0.0f, 0.15f, 0.06f}},
        {"Eye_L", Joint::Head, EyeRestCenter(true)},
        {"Eye_R", Joint::Head, EyeRestCenter(false)},
        {"Nose", Joint::Head, OnHead({0.0f, 0.174f, 0.137f})},
        {"Mouth", Joint::Head, OnHead({0.0f, 0.1655f, 0.139f})},
        {"Cheek_L", Joint::Head, OnHead({0.0185f, 0.1605f, 0.119f})},
        {"Cheek_R", Joint::Head, OnHead({-0.0185f, 0.1605f, 0.119f})},
        {"Ear_L", Joint::Head, kEarBase},
        {"Ear_L_Tip", Joint::Ear_L, EarRestPoint(true, kEarFold)},
        {"Ear_R", Joint::Head, {-kEarBase.x, kEarBase.y, kEarBase.z}},
        {"Ear_R_Tip", Joint::Ear_R, EarRestPoint(false, kEarFold)},
        {"LowerLid_L", Joint::Head, LidRestCenter(true)},
        {"LowerLid_R", Joint::Head, LidRestCenter(false)},
    }};
    return joints;
}

Joint Mirror(Joint j) {
    std::string twin(Info(j).name);
    const size_t left = twin.find("_L");
    const size_t right = twin.find("_R");
    if (left != std::string::npos) {
        twin[left + 1] = 'R';
    } else if (right != std::string::npos) {
        twin[right + 1] = 'L';
    } else {
        return j;
    }
    for (int i = 0; i < kJointCount; ++i) {
        if (Joints()[size_t(i)].name == twin) return Joint(i);
    }
    return j;
}

Pose::Pose() {
    scale.fill(glm::vec3(1.0f));
    plant.fill(1.0f);
}

void Pose::Pair(Joint left, const glm::vec3& degrees) {
    (*this)[left] = degrees;
    (*this)[Mirror(left)] = glm::vec3(degrees.x, -degrees.y, -degrees.z);
}

void Pose::AddPair(Joint left, const glm::vec3& degrees) {
    (*this)[left] += degrees;
    (*this)[Mirror(left)] += glm::vec3(degrees.x, -degrees.y, -degrees.z);
}

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::quat yaw = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    return glm::normalize(yaw * pitch * roll);
}

LocalTransform JointLocal(const Pose& pose, Joint j) {
    const JointInfo& info = Info(j);
    const glm::vec3 parentPivot = info.parent == kRoot ? glm::vec3(0.0f) : Info(info.parent).pivot;
    return {info.pivot - parentPivot + pose.move[size_t(j)], EulerToQuat(pose.euler[size_t(j)]),
            pose.scale[size_t(j)]};
}

std::array<glm::mat4, kJointCount> JointWorld(const Pose& pose) {
    std::array<glm::mat4, kJointCount> world{};
    for (int i = 0; i < kJointCount; ++i) {
        const Joint parent = Joints()[size_t(i)].parent;
        const glm::mat4 parentWorld = parent == kRoot ? glm::mat4(1.0f) : world[size_t(parent)];
        world[size_t(i)] = parentWorld * LocalMatrix(pose, Joint(i));
    }
    return world;
}

void PlantLimbs(Pose& pose) {
    for (int l = 0; l < kLimbCount; ++l) {
        const float weight = pose.plant[size_t(l)];
        const LimbChain& limb = kLimbs[size_t(l)];
        const Joint leg = limb.leg, paw = limb.paw;
        const float groundHeight = Info(paw).pivot.y;
        const LocalTransform legLocal = JointLocal(pose, leg);
        const glm::mat4 legParent =
            ParentWorld(pose, leg) * glm::translate(glm::mat4(1.0f), legLocal.translation);
        const glm::mat4 legScale = glm::scale(glm::mat4(1.0f), legLocal.scale);
        const glm::vec4 pawLocal(Info(paw).pivot - Info(leg).pivot + pose.move[size_t(paw)], 1.0f);

        // Swing the leg about its pitch until the paw's pivot is at the ground: fully when planted, and
        // always far enough that a lifted paw never sinks below it.
        const glm::vec3 legAngles = pose[leg];
        auto legAt = [&](float pitch) {
            return legParent * glm::mat4_cast(EulerToQuat({pitch, legAngles.y, legAngles.z})) * legScale;
        };
        auto pawHeight = [&](float pitch) { return (legAt(pitch) * pawLocal).y - groundHeight; };
        // A leg reaching the ground has two ways to (paw ahead of or behind the shoulder); searching from a
        // little ahead of the authored angle keeps front paws ahead, so nearby frames pick the same one.
        const float ahead = l <= int(Limb::FrontR) ? -10.0f : 0.0f;
        if (weight > 0.0f) {
            const float solved = SolveNear(legAngles.x + ahead, pawHeight);
            pose[leg].x = legAngles.x + (solved - legAngles.x) * weight;
        }
        if (pawHeight(pose[leg].x) < 0.0f) pose[leg].x = SolveNear(pose[leg].x + ahead, pawHeight);

        // Then lay the paw flat (its forward axis level) by its weight, and keep heel and toes above ground.
        const LocalTransform pawTransform = JointLocal(pose, paw);
        const glm::mat4 pawParent =
            legAt(pose[leg].x) * glm::translate(glm::mat4(1.0f), pawTransform.translation);
        const glm::vec3 pawAngles = pose[paw];
        auto pawAt = [&](float pitch) {
            return pawParent * glm::mat4_cast(EulerToQuat({pitch, pawAngles.y, pawAngles.z}));
        };
        if (weight > 0.0f) {
            const float solved =
                SolveNear(pawAngles.x, [&](float pitch) { return (pawAt(pitch) * glm::vec4(0, 0, 1, 0)).y; });
            pose[paw].x = pawAngles.x + (solved - pawAngles.x) * weight;
        }
        auto lowestPoint = [&](float pitch) {
            const glm::mat4 m = pawAt(pitch);
            return std::min((m * glm::vec4(limb.heel, 1.0f)).y, (m * glm::vec4(limb.toes, 1.0f)).y) + 0.0005f;
        };
        if (lowestPoint(pose[paw].x) < 0.0f) pose[paw].x = SolveNear(pose[paw].x, lowestPoint);
    }
}

}  // namespace quill::model_gen
