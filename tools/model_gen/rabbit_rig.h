// The rabbit's joints (names, parents, rest pivots), the pose its clips are authored in, and posing maths.
#pragma once

#include <array>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace quill::model_gen {

// Every joint is a node of the same name. "_L" is the rabbit's own left side, +x in glTF (it faces +z).
enum class Joint : int {
    Hips,
    Body,
    Tail,
    HindLeg_L,
    HindFoot_L,
    HindLeg_R,
    HindFoot_R,
    Chest,
    FrontLeg_L,
    FrontPaw_L,
    FrontLeg_R,
    FrontPaw_R,
    Neck,
    Head,
    Eye_L,
    Eye_R,
    Nose,
    Mouth,
    Cheek_L,
    Cheek_R,
    Ear_L,
    Ear_L_Tip,
    Ear_R,
    Ear_R_Tip,
    LowerLid_L,
    LowerLid_R,
    Count
};
inline constexpr int kJointCount = int(Joint::Count);

struct JointInfo {
    std::string_view name;
    Joint parent;     // Joint::Count for the root's direct child
    glm::vec3 pivot;  // rest position in model space (metres, sitting pose)
};
const std::array<JointInfo, kJointCount>& Joints();
inline const JointInfo& Info(Joint j) {
    return Joints()[size_t(j)];
}
// The mirror-image joint (Ear_L <-> Ear_R); itself for centre joints.
Joint Mirror(Joint j);

// The limbs that can be kept on the ground while the body moves.
enum class Limb : int { FrontL, FrontR, HindL, HindR, Count };
inline constexpr int kLimbCount = int(Limb::Count);

// Offsets from the rest (sitting) layout. Angles in degrees: x pitch (+ tips the part forward and down, nose
// down), y yaw (+ turns it to the rabbit's left), z roll (+ lifts its left side).
struct Pose {
    std::array<glm::vec3, kJointCount> euler{};
    std::array<glm::vec3, kJointCount> move{};  // translation in the parent's space, metres
    std::array<glm::vec3, kJointCount> scale;
    // 1 keeps the paw or foot on the ground (the leg swings to reach it, the paw lies flat), 0 leaves the
    // authored angles alone; in between blends.
    std::array<float, kLimbCount> plant{};

    Pose();
    glm::vec3& operator[](Joint j) { return euler[size_t(j)]; }
    const glm::vec3& operator[](Joint j) const { return euler[size_t(j)]; }
    glm::vec3& Move(Joint j) { return move[size_t(j)]; }
    glm::vec3& Scale(Joint j) { return scale[size_t(j)]; }
    float& Plant(Limb l) { return plant[size_t(l)]; }
    // Sets a left joint's angles and the mirrored angles on its right twin.
    void Pair(Joint left, const glm::vec3& degrees);
    void AddPair(Joint left, const glm::vec3& degrees);
};

// Rest shape of the ears: built upright along +y from the base, bent back along their length, then turned
// into place on the head. The tip joint sits at kEarFold along the ear.
inline constexpr float kEarLength = 0.118f;
inline constexpr float kEarFold = 0.058f;
inline constexpr float kEarBend = 0.28f;  // radians over the whole length
// Rest shape of the head and where the left eye looks (degrees to the side of forward, and up). The face
// is laid out on a head of radii kHeadRadii / kHeadGrow; kHeadGrow enlarges the head and everything on it
// around its centre, so a bigger head keeps its face.
inline constexpr glm::vec3 kHeadCenter{0.0f, 0.181f, 0.078f};
inline constexpr float kHeadGrow = 1.07f;
inline constexpr glm::vec3 kHeadRadii = glm::vec3(0.057f, 0.051f, 0.056f) * kHeadGrow;
// A point of the face given on the head before it grew.
constexpr glm::vec3 OnHead(const glm::vec3& p) {
    return kHeadCenter + (p - kHeadCenter) * kHeadGrow;
}
// Eyes well forward and large: a young animal's face.
inline constexpr float kEyeYaw = 35.0f;
inline constexpr float kEyePitch = 7.0f;
inline constexpr glm::vec3 kEyeRadii{0.0163f, 0.0192f, 0.0112f};
inline constexpr glm::vec3 kEarBase = OnHead({0.019f, 0.214f, 0.062f});  // left ear
inline constexpr glm::vec3 kEarAngles{-12.0f, 22.0f, -13.0f};            // left ear, pose angles
// The direction the left eye faces.
glm::vec3 EyeDirection();
// The eye's own frame (x across, y up the eye, z out of it), left eye; mirror x for the right.
glm::mat4 EyeFrame();
// The lower eyelids: a soft fur cup under each eye, hidden in the head at rest. LidBlissMove (in the head's
// space) lifts it out and up over the lower part of the eye, by `amount` from 0 (hidden) to 1 (high), so
// the eye shows as an arch curving up from below: the content eyes of a rabbit enjoying itself.
inline constexpr glm::vec3 kLidRadii{0.0196f, 0.0152f, 0.0108f};
glm::vec3 LidRestCenter(bool left);
glm::vec3 LidBlissMove(bool left, float amount);

// The bend of the upright ear (mirrored the same way for both ears).
glm::vec3 EarBent(const glm::vec3& upright);
// Upright-ear space to model space, after the bend.
glm::mat4 EarRest(bool left);
glm::vec3 EarRestPoint(bool left, float along);

// Rotation of a joint from its pose angles (yaw, then pitch, then roll in the joint's own frame).
glm::quat EulerToQuat(const glm::vec3& degrees);

// A joint's local transform for a pose.
struct LocalTransform {
    glm::vec3 translation;
    glm::quat rotation;
    glm::vec3 scale;
};
LocalTransform JointLocal(const Pose& pose, Joint j);

// Model-space matrices of all joints (the root sits at the origin).
std::array<glm::mat4, kJointCount> JointWorld(const Pose& pose);

// Swings legs and paws so that planted limbs touch the ground, by each limb's plant weight, and lifts any
// paw or foot that would sink below the ground.
void PlantLimbs(Pose& pose);

}  // namespace quill::model_gen
