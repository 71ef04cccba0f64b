// The rabbit's poses and clips: resting poses, then each clip as keyed poses with accents laid over them.
#include "model_gen/rabbit_clips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace quill::model_gen {

namespace {

using J = Joint;

Pose With(Pose pose, const std::function<void(Pose&)>& edit) {
    edit(pose);
    return pose;
}

Pose Delta(const std::function<void(Pose&)>& edit) {
    Pose d = Accent::ZeroDelta();
    edit(d);
    return d;
}

PoseKey Key(float time, Pose pose, bool flat = false) {
    return PoseKey{time, std::move(pose), flat};
}

Accent Over(float start, float duration, Pose delta, float peak = 0.5f, int cycles = 0) {
    return Accent{start, duration, std::move(delta), peak, cycles};
}

// Turns the head, shared between neck and head so the motion starts at the shoulders.
void Look(Pose& p, float yaw, float pitch = 0.0f, float roll = 0.0f) {
    p[J::Neck] += glm::vec3(pitch * 0.35f, yaw * 0.35f, roll * 0.3f);
    p[J::Head] += glm::vec3(pitch * 0.65f, yaw * 0.65f, roll * 0.7f);
}

// Both ears: pitch (+ forward), spread (+ openings turn outward), lean (+ lean outward).
void Ears(Pose& p, float pitch, float spread = 0.0f, float lean = 0.0f) {
    p.AddPair(J::Ear_L, {pitch, spread, -lean});
}

void EarTips(Pose& p, float fold) {
    p.AddPair(J::Ear_L_Tip, {fold, 0.0f, 0.0f});
}

void EyesOpen(Pose& p, float openness) {
    p.Scale(J::Eye_L).y = openness;
    p.Scale(J::Eye_R).y = openness;
}

// Content, half-closed eyes: the lower lids rise over the eyes (their top edges curving up) and the upper
// edges come down a little, by `amount` from 0 (open) to 1. Not a squint: the eye keeps its arch.
void Bliss(Pose& p, float amount) {
    p.Move(J::LowerLid_L) = LidBlissMove(true, amount);
    p.Move(J::LowerLid_R) = LidBlissMove(false, amount);
    EyesOpen(p, 1.0f - 0.35f * amount);
}

// ---- accents -----------------------------------------------------------------------------------

Accent Blink(float at) {
    return Over(at, 0.22f, Delta([](Pose& d) {
                    d.Scale(J::Eye_L).y = -0.92f;
                    d.Scale(J::Eye_R).y = -0.92f;
                }),
                0.4f);
}

// A quick twitch of one ear outward and back, the tip lagging behind.
Accent EarFlick(float at, bool left, float strength = 1.0f) {
    return Over(at, 0.32f, Delta([&](Pose& d) {
                    const float s = left ? 1.0f : -1.0f;
                    d[left ? J::Ear_L : J::Ear_R] = glm::vec3(-10.0f, 26.0f * s, -9.0f * s) * strength;
                    d[left ? J::Ear_L_Tip : J::Ear_R_Tip] = glm::vec3(-16.0f, 0.0f, 0.0f) * strength;
                }),
                0.28f);
}

Accent NoseTwitch(float at, float duration, int twitches) {
    return Over(at, duration, Delta([](Pose& d) {
                    d.Scale(J::Nose) = glm::vec3(0.12f, -0.14f, 0.0f);
                    d.Move(J::Nose) = glm::vec3(0.0f, 0.0008f, 0.0006f);
                    d.Scale(J::Cheek_L) = glm::vec3(0.03f);
                    d.Scale(J::Cheek_R) = glm::vec3(0.03f);
                }),
                0.5f, twitches);
}

Accent Chew(float at, float duration, int chews) {
    return Over(at, duration, Delta([](Pose& d) {
                    d[J::Mouth].x = 5.0f;
                    d.Move(J::Mouth) = glm::vec3(0.0f, -0.0012f, 0.0f);
                    d.Scale(J::Cheek_L) = glm::vec3(0.08f, 0.06f, 0.05f);
                    d.Scale(J::Cheek_R) = glm::vec3(0.08f, 0.06f, 0.05f);
                    d.Move(J::Cheek_L) = glm::vec3(0.0f, -0.0008f, 0.0f);
                    d.Move(J::Cheek_R) = glm::vec3(0.0f, -0.0008f, 0.0f);
                    d.Move(J::Nose) = glm::vec3(0.0f, -0.0006f, 0.0f);
                    d[J::Head].x = 1.5f;
                }),
                0.5f, chews);
}

// One breath: the chest rises and the head rides along without nodding.
Accent Breath(float at, float duration, float depth = 1.0f) {
    return Over(at, duration, Delta([&](Pose& d) {
                    d[J::Body].x = -1.4f * depth;
                    d[J::Chest].x = -1.0f * depth;
                    d[J::Neck].x = 1.0f * depth;
                    d[J::Head].x = 1.4f * depth;
                    d.Move(J::Chest).y = 0.0009f * depth;
                }),
                0.45f);
}

Accent TailWag(float at, float duration, int wags) {
    return Over(at, duration, Delta([](Pose& d) { d[J::Tail] = glm::vec3(-12.0f, 18.0f, 0.0f); }), 0.5f,
                wags);
}

// ---- clip helpers ------------------------------------------------------------------------------

// Breaths laid over a whole clip, about one every 1.2 s, the paws riding on the chest: an upright rabbit
// that visibly breathes while it looks around.
KeyedClip Breathing(KeyedClip clip, float depth) {
    const float length = clip.Length();
    const int count = std::max(1, int(std::lround(length / 1.2f)));
    const float each = length / float(count);
    for (int i = 0; i < count; ++i) {
        Accent breath = Breath(float(i) * each, each, depth);
        breath.delta.AddPair(J::FrontLeg_L, {-2.5f * depth, 0.0f, 0.0f});
        clip.accents.push_back(breath);
    }
    return clip;
}

KeyedClip Clip(std::string name, std::vector<PoseKey> keys, std::vector<Accent> accents = {},
               bool loop = false) {
    KeyedClip clip;
    clip.name = std::move(name);
    clip.loop = loop;
    clip.keys = std::move(keys);
    clip.accents = std::move(accents);
    return clip;
}

// A breathing loop of a resting pose: two breaths with ear flicks, a blink and nose twitches.
KeyedClip BreathingLoop(std::string name, const Pose& rest, float length, float depth, bool sleepy) {
    std::vector<Accent> accents{
        Breath(0.0f, length * 0.5f, depth),
        Breath(length * 0.5f, length * 0.5f, depth),
        NoseTwitch(0.25f, 0.5f, 3),
        EarFlick(length * 0.55f, false),
        Blink(length * 0.8f),
    };
    if (!sleepy) {
        accents.push_back(EarFlick(length * 0.2f, true, 0.6f));
        accents.push_back(TailWag(length * 0.35f, 0.4f, 2));
    }
    return Clip(std::move(name), {Key(0.0f, rest), Key(length, rest)}, std::move(accents), true);
}

// Eyes shut slowly and stay happily closed, then open a little: the loaf dozing, or enjoying a stroke.
Accent SlowBlink(float at, float duration, float closed = 0.88f) {
    return Over(at, duration, Delta([&](Pose& d) {
                    d.Scale(J::Eye_L).y = -0.62f * closed;
                    d.Scale(J::Eye_R).y = -0.62f * closed;
                }),
                0.3f);
}

}  // namespace

const std::array<std::string_view, kClipCount>& ClipNames() {
    static const std::array<std::string_view, kClipCount> names{
        "Loco_Walk",
        "Lying_00_Loop",
        "Lying_01",
        "Lying_02",
        "Lying_Cleaning",
        "Sitting_00_Loop",
        "Sitting_01",
        "Sitting_02",
        "Sitting_03_Chewing",
        "Sitting_04_Sniffing",
        "Sitting_Cleaning",
        "Sitting_DiggingL",
        "Sitting_DiggingR",
        "Sitting_Eating_01",
        "Sitting_Scratching",
        "Stand_00_Loop",
        "Stand_01",
        "Stand_02",
        "StandAlerted_00",
        "StandAlerted_01",
        "StandAlerted_02",
        "StandAlerted_Checking",
        "StandHind_00",
        "StandHind_01",
        "Trans_Lying_to_Sitting",
        "Trans_Lying_to_StandHind",
        "Trans_Sitting_to_Lying",
        "Trans_Sitting_to_Stand",
        "Trans_Sitting_to_StandHind",
        "Trans_Stand_to_Sitting",
        "Trans_StandAlerted_to_StandHind",
        "Trans_StandHind_to_Lying",
        "Trans_StandHind_to_Sitting",
        "Trans_StandHind_to_StandAlerted",
        "Trans_TurnL90",
        "Trans_TurnL90_OnSpot",
        "Trans_TurnR90",
        "Trans_TurnR90_OnSpot",
        "Trans_WalkStart",
        "Trans_WalkStop",
        "Add_Look_Up",
        "Attack_LegsFront_01",
    };
    return names;
}

// ---- resting poses -----------------------------------------------------------------------------

// The rest layout itself: rump on the ground, front paws together, ears up.
Pose SittingPose() {
    return Pose();
}

// Lying as a loaf: belly on the ground, elbows bent with the forearms flat under the chest and the paws
// tucked in, head low and content, ears laid back along the neck.
Pose LyingPose() {
    Pose p;
    p.Move(J::Hips) = {0.0f, -0.01f, 0.01f};
    p[J::Hips] = {8.0f, 0.0f, 0.0f};
    p[J::Chest] = {8.0f, 0.0f, 0.0f};
    p.Move(J::Chest) = {0.0f, -0.003f, 0.002f};
    Look(p, 0.0f, -6.0f);
    // The shoulders sink into the chest so the forearms lie flat; the paws fold back under it.
    p.Plant(Limb::FrontL) = 0.0f;
    p.Plant(Limb::FrontR) = 0.0f;
    p.Move(J::FrontLeg_L) = {0.0f, -0.016f, -0.014f};
    p.Move(J::FrontLeg_R) = {0.0f, -0.016f, -0.014f};
    p.Pair(J::FrontLeg_L, {-80.0f, 4.0f, -6.0f});
    p.Pair(J::FrontPaw_L, {62.0f, 0.0f, 0.0f});
    Ears(p, -54.0f, 6.0f, 8.0f);
    EarTips(p, -14.0f);
    Bliss(p, 0.55f);
    p[J::Tail] = {-10.0f, 0.0f, 0.0f};
    return p;
}

// On all fours with the rump lifted, head up and ears pricked.
Pose StandPose() {
    Pose p;
    // The rump well off the ground on straightened hind legs and the back long and level: a different
    // shape from sitting, even at a glance.
    p.Move(J::Hips) = {0.0f, 0.03f, 0.014f};
    p[J::Hips] = {24.0f, 0.0f, 0.0f};
    p[J::Chest] = {-8.0f, 0.0f, 0.0f};
    p.Move(J::Chest) = {0.0f, 0.008f, 0.006f};
    Look(p, 0.0f, -14.0f);
    Ears(p, 6.0f, -4.0f, -3.0f);
    return p;
}

// Reared up on the haunches, front paws hanging in front of the chest.
Pose StandHindPose() {
    Pose p;
    p.Move(J::Hips) = {0.0f, 0.01f, -0.008f};
    p[J::Hips] = {-48.0f, 0.0f, 0.0f};
    p[J::Chest] = {10.0f, 0.0f, 0.0f};
    p.Move(J::Chest) = {0.0f, -0.004f, 0.004f};
    Look(p, 0.0f, 34.0f);
    // Forearms held in close to the chest, wrists bent so the paws hang folded: a rabbit's begging paws.
    p.Pair(J::FrontLeg_L, {14.0f, -4.0f, -6.0f});
    p.Pair(J::FrontPaw_L, {72.0f, 0.0f, 0.0f});
    p.Plant(Limb::FrontL) = 0.0f;
    p.Plant(Limb::FrontR) = 0.0f;
    Ears(p, 8.0f, -6.0f, -4.0f);
    p[J::Tail] = {-20.0f, 0.0f, 0.0f};
    p.Move(J::Tail) = {0.0f, 0.012f, 0.011f};  // pressed to the ground behind, not through it
    return p;
}

// Bolt upright and tense: fully stretched, paws tucked, ears straight up and turned forward, eyes wide.
Pose StandAlertedPose() {
    Pose p;
    p.Move(J::Hips) = {0.0f, 0.018f, -0.014f};
    p[J::Hips] = {-66.0f, 0.0f, 0.0f};
    p[J::Chest] = {14.0f, 0.0f, 0.0f};
    p.Move(J::Chest) = {0.0f, -0.004f, 0.006f};
    Look(p, 0.0f, 48.0f);
    p.Pair(J::FrontLeg_L, {34.0f, -4.0f, -6.0f});
    p.Pair(J::FrontPaw_L, {78.0f, 0.0f, 0.0f});
    p.Plant(Limb::FrontL) = 0.0f;
    p.Plant(Limb::FrontR) = 0.0f;
    Ears(p, 14.0f, -16.0f, -9.0f);
    EyesOpen(p, 1.08f);
    p[J::Tail] = {-30.0f, 0.0f, 0.0f};
    p.Move(J::Tail) = {0.0f, 0.009f, 0.014f};
    return p;
}

// The gathered crouch between hops: body level, front paws forward, ears swept back a little.
Pose WalkPose() {
    Pose p;
    p.Move(J::Hips) = {0.0f, 0.003f, 0.0f};
    p[J::Hips] = {16.0f, 0.0f, 0.0f};
    p[J::Chest] = {4.0f, 0.0f, 0.0f};
    Look(p, 0.0f, -16.0f);
    p.Pair(J::FrontLeg_L, {-14.0f, 0.0f, 0.0f});
    Ears(p, -12.0f, 0.0f, 4.0f);
    return p;
}

Pose RestPose() {
    Pose p = SittingPose();
    PlantLimbs(p);
    return p;
}

namespace {

// ---- sitting -----------------------------------------------------------------------------------

KeyedClip Sitting01() {
    const Pose s = SittingPose();
    return Clip("Sitting_01",
                {Key(0.0f, s), Key(0.9f, With(s, [](Pose& p) { Look(p, 32.0f, -4.0f, 6.0f); })),
                 Key(1.4f, With(s, [](Pose& p) { Look(p, 30.0f, -2.0f, 4.0f); })),
                 Key(2.3f, With(s, [](Pose& p) { Look(p, -26.0f, -4.0f, -6.0f); })),
                 Key(2.8f, With(s, [](Pose& p) { Look(p, -24.0f, -2.0f, -4.0f); })), Key(3.6f, s)},
                {EarFlick(1.0f, true), Blink(1.9f), EarFlick(2.4f, false), NoseTwitch(3.0f, 0.4f, 2)});
}

// Sits up taller, looks up and around with the ears swivelling, then settles.
KeyedClip Sitting02() {
    const Pose s = SittingPose();
    const Pose tall = With(s, [](Pose& p) {
        p.Move(J::Hips).y = 0.004f;
        p[J::Hips].x = -8.0f;
        Look(p, 0.0f, -2.0f);
        Ears(p, 6.0f, -6.0f, -3.0f);
    });
    return Clip("Sitting_02",
                {Key(0.0f, s), Key(0.6f, tall),
                 Key(1.3f, With(tall,
                                [](Pose& p) {
                                    Look(p, 22.0f, -10.0f, 8.0f);
                                    p[J::Ear_L] += glm::vec3(0.0f, 20.0f, 0.0f);
                                    p[J::Ear_R] += glm::vec3(-14.0f, 0.0f, 0.0f);
                                })),
                 Key(2.0f, With(tall, [](Pose& p) { Look(p, 6.0f, -4.0f, 2.0f); })), Key(2.8f, s)},
                {NoseTwitch(0.7f, 0.5f, 3), Blink(2.1f), EarFlick(2.3f, true, 0.7f)});
}

KeyedClip Sitting03Chewing() {
    const Pose s = SittingPose();
    const Pose munch = With(s, [](Pose& p) { Look(p, 0.0f, 4.0f); });
    return Clip("Sitting_03_Chewing", {Key(0.0f, s), Key(0.3f, munch), Key(1.5f, munch), Key(1.8f, s)},
                {Chew(0.1f, 1.6f, 7), Blink(1.1f), EarFlick(0.8f, false, 0.5f)});
}

// Head up and forward into the air, nose going, turning a little to follow a scent.
KeyedClip Sitting04Sniffing() {
    const Pose s = SittingPose();
    const Pose reach = With(s, [](Pose& p) {
        p[J::Hips].x = -6.0f;
        p.Move(J::Hips).y = 0.003f;
        Look(p, 0.0f, -16.0f);
        p.Move(J::Head) = {0.0f, 0.002f, 0.005f};
        Ears(p, 10.0f, -10.0f, -4.0f);
    });
    return Clip("Sitting_04_Sniffing",
                {Key(0.0f, s), Key(0.45f, reach),
                 Key(1.1f, With(reach, [](Pose& p) { Look(p, 12.0f, -2.0f, 4.0f); })),
                 Key(1.7f, With(reach, [](Pose& p) { Look(p, -10.0f, 0.0f, -3.0f); })), Key(2.4f, s)},
                {NoseTwitch(0.3f, 1.8f, 12), Blink(1.9f)});
}

// Face washing: sits up, brings both front paws to the muzzle and strokes down the face, then the ears.
KeyedClip SittingCleaning() {
    const Pose s = SittingPose();
    const Pose paws = With(s, [](Pose& p) {
        p[J::Hips].x = -10.0f;
        p.Move(J::Hips).y = 0.003f;
        p.Plant(Limb::FrontL) = 0.0f;
        p.Plant(Limb::FrontR) = 0.0f;
        p.Pair(J::FrontLeg_L, {-96.0f, -7.0f, 0.0f});
        p.Pair(J::FrontPaw_L, {75.0f, 0.0f, 0.0f});
        p.Move(J::Chest).z = 0.004f;
        Look(p, 0.0f, 24.0f);
        Ears(p, -10.0f, 4.0f, 6.0f);
        Bliss(p, 0.85f);
    });
    const Pose ears = With(paws, [](Pose& p) {
        Look(p, 0.0f, 16.0f);
        p.AddPair(J::FrontLeg_L, {-16.0f, 0.0f, 4.0f});
        Ears(p, 14.0f, 0.0f, -10.0f);
    });
    const Pose rub = Delta([](Pose& d) {
        d.AddPair(J::FrontLeg_L, {14.0f, 0.0f, 0.0f});
        d.AddPair(J::FrontPaw_L, {-10.0f, 0.0f, 0.0f});
        d[J::Head].x = 6.0f;
    });
    return Clip("Sitting_Cleaning",
                {Key(0.0f, s), Key(0.45f, paws), Key(1.8f, paws), Key(2.4f, ears), Key(3.1f, ears),
                 Key(3.6f, With(s, [](Pose& p) { p[J::Hips].x = -4.0f; })), Key(4.0f, s)},
                {Over(0.5f, 1.3f, rub, 0.5f, 4), Over(2.4f, 0.7f, rub, 0.5f, 2), Chew(0.6f, 1.1f, 4)});
}

// Digging at the ground with one front paw while leaning over it.
KeyedClip SittingDigging(bool left) {
    const Pose s = SittingPose();
    const J leg = left ? J::FrontLeg_L : J::FrontLeg_R;
    const J paw = left ? J::FrontPaw_L : J::FrontPaw_R;
    const Limb limb = left ? Limb::FrontL : Limb::FrontR;
    const float side = left ? 1.0f : -1.0f;
    const Pose lean = With(s, [&](Pose& p) {
        p[J::Hips].x = 10.0f;
        p.Move(J::Hips).z = 0.006f;
        p[J::Chest].x = 8.0f;
        Look(p, 8.0f * side, 22.0f, -6.0f * side);
        p.Plant(limb) = 0.0f;
        p[leg] = {-34.0f, 0.0f, 4.0f * side};
        p[paw] = {20.0f, 0.0f, 0.0f};
        Ears(p, -8.0f);
    });
    const Pose scrape = Delta([&](Pose& d) {
        d[leg].x = 46.0f;
        d[paw].x = -24.0f;
        d[J::Chest].z = -2.0f * side;
    });
    return Clip(left ? "Sitting_DiggingL" : "Sitting_DiggingR",
                {Key(0.0f, s), Key(0.35f, lean), Key(1.55f, lean), Key(2.0f, s)},
                {Over(0.35f, 1.2f, scrape, 0.5f, 5), EarFlick(1.2f, left, 0.6f)});
}

// Eating the carrot in front of it: three bites (about 1.4 s, 2.9 s and 4.4 s), chewing between them.
KeyedClip SittingEating() {
    const Pose s = SittingPose();
    // The carrot lies a quarter of a body length in front: the rabbit stretches out over its front paws with
    // the muzzle pushed forward rather than down, so the close camera keeps its face, and lays the ears
    // back along the neck, out of the camera's way.
    const Pose reach = With(s, [](Pose& p) {
        p[J::Hips].x = 16.0f;
        p.Move(J::Hips) = {0.0f, 0.01f, 0.044f};
        p[J::Chest].x = 4.0f;
        p.Move(J::Chest) = {0.0f, 0.004f, 0.01f};
        Look(p, 0.0f, 0.0f);
        p.Move(J::Head) = {0.0f, -0.004f, 0.018f};
        p.Pair(J::FrontLeg_L, {-30.0f, 0.0f, 0.0f});
        Ears(p, -80.0f, 10.0f, 14.0f);
        // Laid back, the ear is seen from above: left straight, its fold shows no crease.
        EarTips(p, 0.0f);
    });
    // Each bite dips the neck down to the carrot's tip while the head tips back up, so the mouth meets the
    // carrot on the ground and the face still looks up at the camera.
    const Pose bite = With(reach, [](Pose& p) {
        p[J::Neck].x += 66.0f;
        p[J::Head].x -= 62.0f;
        p.Move(J::Head).y -= 0.015f;
        p.Move(J::Head).z += 0.014f;
        p[J::Mouth].x = 6.0f;
        p.Move(J::Mouth) = {0.0f, -0.0014f, 0.0f};
        // The shoulders push forward over the paws, taking the mouth to the carrot.
        p.Move(J::Chest) += glm::vec3(0.0f, 0.0f, 0.043f);
    });
    // Each bite takes a piece off the tip, so the next one reaches further (the shoulders rising as they
    // go, clear of the ground).
    const Pose biteFurther = With(bite, [](Pose& p) { p.Move(J::Chest) += glm::vec3(0.0f, 0.013f, 0.04f); });
    const Pose pull = With(reach, [](Pose& p) {
        Look(p, 0.0f, -12.0f);
        p.Move(J::Head).z -= 0.004f;
        Ears(p, 4.0f);
    });
    const Pose upright = With(s, [](Pose& p) {
        Look(p, 0.0f, 6.0f);
        Ears(p, -20.0f, 4.0f, 4.0f);
    });
    // The mouth is at the carrot 1.5, 3 and 4.5 s in: when the feeding command takes each bite, 1.5 s
    // apart from 1.5 s after it starts the clip.
    return Clip("Sitting_Eating_01",
                {Key(0.0f, s), Key(0.8f, reach), Key(1.5f, bite), Key(1.85f, pull), Key(2.6f, reach),
                 Key(3.0f, biteFurther), Key(3.35f, pull), Key(4.1f, reach), Key(4.5f, biteFurther),
                 Key(4.95f, pull), Key(5.5f, upright), Key(6.0f, s)},
                {Chew(1.85f, 0.7f, 4), Chew(3.35f, 0.7f, 4), Chew(4.95f, 0.9f, 5), Blink(2.35f),
                 NoseTwitch(0.9f, 0.4f, 3), NoseTwitch(2.5f, 0.3f, 2), Blink(5.2f)});
}

// Scratching behind the left ear with the left hind foot, head tilted into it, eyes half shut.
KeyedClip SittingScratching() {
    const Pose s = SittingPose();
    const Pose reach = With(s, [](Pose& p) {
        p[J::Hips] = {-8.0f, -8.0f, 16.0f};
        p.Move(J::Hips) = {-0.01f, 0.006f, 0.0f};
        p.Plant(Limb::HindL) = 0.0f;
        p[J::HindLeg_L] = {-70.0f, 0.0f, 34.0f};
        p[J::HindFoot_L] = {0.0f, 0.0f, -14.0f};
        p[J::Chest] = {6.0f, 10.0f, 8.0f};
        Look(p, 30.0f, 30.0f, -38.0f);
        p[J::Ear_L] += glm::vec3(-30.0f, 10.0f, -20.0f);
        Bliss(p, 0.9f);
    });
    const Pose scratch = Delta([](Pose& d) {
        d[J::HindLeg_L].x = 12.0f;
        d[J::HindFoot_L].x = 22.0f;
        d[J::Head].z = -3.0f;
    });
    return Clip("Sitting_Scratching",
                {Key(0.0f, s), Key(0.5f, reach), Key(2.1f, reach),
                 Key(2.7f, With(s, [](Pose& p) { Look(p, 0.0f, -4.0f); })), Key(3.1f, s)},
                {Over(0.5f, 1.6f, scratch, 0.5f, 9), EarFlick(2.6f, true, 1.2f), Blink(2.8f)});
}

// ---- standing ----------------------------------------------------------------------------------

KeyedClip Stand01() {
    const Pose st = StandPose();
    return Clip("Stand_01",
                {Key(0.0f, st), Key(0.8f, With(st, [](Pose& p) { Look(p, 34.0f, -6.0f, 6.0f); })),
                 Key(1.4f, With(st, [](Pose& p) { Look(p, 30.0f, -4.0f, 4.0f); })),
                 Key(2.3f, With(st, [](Pose& p) { Look(p, -28.0f, -8.0f, -6.0f); })),
                 Key(2.8f, With(st, [](Pose& p) { Look(p, -24.0f, -6.0f, -4.0f); })), Key(3.5f, st)},
                {NoseTwitch(1.0f, 0.5f, 3), EarFlick(1.6f, false), Blink(2.0f), NoseTwitch(2.6f, 0.5f, 3)});
}

// Nose down to the ground to sniff, a step of the front paws, then head up again.
KeyedClip Stand02() {
    const Pose st = StandPose();
    const Pose down = With(st, [](Pose& p) {
        p[J::Hips].x += 6.0f;
        p[J::Chest].x += 12.0f;
        Look(p, 0.0f, 44.0f);
        Ears(p, -6.0f, 6.0f, 4.0f);
    });
    return Clip(
        "Stand_02",
        {Key(0.0f, st), Key(0.7f, down), Key(1.5f, With(down, [](Pose& p) { Look(p, 14.0f, 4.0f, 4.0f); })),
         Key(2.3f, With(down, [](Pose& p) { Look(p, -12.0f, 0.0f, -4.0f); })), Key(3.0f, down),
         Key(3.7f, st)},
        {NoseTwitch(0.6f, 2.4f, 14), EarFlick(2.0f, true, 0.7f), Blink(3.3f)});
}

// ---- reared up ---------------------------------------------------------------------------------

KeyedClip StandAlerted00() {
    const Pose a = StandAlertedPose();
    return Clip("StandAlerted_00",
                {Key(0.0f, a),
                 Key(0.8f, With(a,
                                [](Pose& p) {
                                    Look(p, 8.0f, -4.0f);
                                    p[J::Ear_L] += glm::vec3(0.0f, 24.0f, 0.0f);
                                })),
                 Key(1.6f, With(a,
                                [](Pose& p) {
                                    Look(p, -6.0f, -2.0f);
                                    p[J::Ear_R] += glm::vec3(0.0f, -24.0f, 0.0f);
                                })),
                 Key(2.4f, a)},
                {NoseTwitch(0.2f, 2.0f, 10)});
}

KeyedClip StandAlerted01() {
    const Pose a = StandAlertedPose();
    const Pose left = With(a, [](Pose& p) {
        Look(p, 38.0f, -6.0f, 6.0f);
        Ears(p, 0.0f, 14.0f);
    });
    return Clip("StandAlerted_01", {Key(0.0f, a), Key(0.35f, left), Key(1.9f, left, true), Key(2.5f, a)},
                {NoseTwitch(0.5f, 1.2f, 7), EarFlick(1.3f, true, 0.6f)});
}

KeyedClip StandAlerted02() {
    const Pose a = StandAlertedPose();
    const Pose right = With(a, [](Pose& p) {
        Look(p, -38.0f, -4.0f, -6.0f);
        p[J::Ear_R] += glm::vec3(0.0f, -22.0f, 0.0f);
    });
    return Clip("StandAlerted_02", {Key(0.0f, a), Key(0.35f, right), Key(1.9f, right, true), Key(2.5f, a)},
                {EarFlick(0.9f, false), Blink(1.4f), NoseTwitch(0.5f, 1.2f, 7)});
}

// Scanning the garden: quick head turns with the ears tracking, a pause at each side.
KeyedClip StandAlertedChecking() {
    const Pose a = StandAlertedPose();
    const Pose left = With(a, [](Pose& p) {
        Look(p, 44.0f, -6.0f, 5.0f);
        p[J::Ear_L] += glm::vec3(0.0f, 18.0f, 0.0f);
        p[J::Ear_R] += glm::vec3(10.0f, 0.0f, 0.0f);
    });
    const Pose right = With(a, [](Pose& p) {
        Look(p, -44.0f, -6.0f, -5.0f);
        p[J::Ear_R] += glm::vec3(0.0f, -18.0f, 0.0f);
        p[J::Ear_L] += glm::vec3(10.0f, 0.0f, 0.0f);
    });
    return Clip(
        "StandAlerted_Checking",
        {Key(0.0f, a), Key(0.35f, left), Key(1.2f, left, true), Key(1.6f, right), Key(2.5f, right, true),
         Key(2.9f, With(a, [](Pose& p) { Look(p, 0.0f, -10.0f); })), Key(3.6f, a)},
        {NoseTwitch(0.5f, 0.6f, 4), NoseTwitch(1.8f, 0.6f, 4), Blink(3.0f)});
}

// Sniffing the air with the nose high, paws twitching.
KeyedClip StandHind00() {
    const Pose h = StandHindPose();
    const Pose up = With(h, [](Pose& p) {
        Look(p, 0.0f, -18.0f);
        p.Move(J::Hips).y += 0.003f;
        Ears(p, 8.0f, -6.0f);
    });
    return Clip(
        "StandHind_00",
        {Key(0.0f, h), Key(0.6f, up), Key(1.3f, With(up, [](Pose& p) { Look(p, 10.0f, 0.0f, 4.0f); })),
         Key(2.0f, up), Key(2.6f, h)},
        {NoseTwitch(0.4f, 1.9f, 12),
         Over(0.8f, 1.2f, Delta([](Pose& d) {
                  d.AddPair(J::FrontPaw_L, {-16.0f, 0.0f, 0.0f});
              }),
              0.5f, 3),
         Blink(2.2f)});
}

// Looking around from up high, one paw lifted, ears swivelling.
KeyedClip StandHind01() {
    const Pose h = StandHindPose();
    return Clip("StandHind_01",
                {Key(0.0f, h),
                 Key(0.7f, With(h,
                                [](Pose& p) {
                                    Look(p, 30.0f, -6.0f, 8.0f);
                                    p[J::FrontLeg_L].x -= 18.0f;
                                    p[J::Ear_L] += glm::vec3(0.0f, 20.0f, 0.0f);
                                })),
                 Key(1.5f, With(h,
                                [](Pose& p) {
                                    Look(p, -28.0f, -4.0f, -6.0f);
                                    p[J::Ear_R] += glm::vec3(0.0f, -20.0f, 0.0f);
                                })),
                 Key(2.3f, With(h, [](Pose& p) { Look(p, 0.0f, -8.0f); })), Key(3.0f, h)},
                {NoseTwitch(0.9f, 0.5f, 3), EarFlick(2.0f, true), Blink(2.5f)});
}

// ---- lying -------------------------------------------------------------------------------------

// Deep slow breaths that lift the back, the eyes closing contentedly for most of the loop, an ear twitch.
KeyedClip LyingLoop() {
    constexpr float kLength = 4.2f;
    const Pose l = LyingPose();
    const Pose breath = Delta([](Pose& d) {
        d[J::Body].x = -2.2f;
        d[J::Chest].x = -1.6f;
        d.Move(J::Chest).y = 0.0016f;
        d.Move(J::Hips).y = 0.0008f;
        d[J::Neck].x = 1.2f;
        d[J::Head].x = 1.6f;
        d.AddPair(J::Ear_L, {1.5f, 0.0f, 0.0f});
    });
    return Clip(
        "Lying_00_Loop", {Key(0.0f, l), Key(kLength, l)},
        {Over(0.0f, kLength * 0.5f, breath, 0.45f), Over(kLength * 0.5f, kLength * 0.5f, breath, 0.45f),
         SlowBlink(0.3f, 3.4f), NoseTwitch(3.75f, 0.4f, 2), EarFlick(2.2f, false, 0.5f)},
        true);
}

// Settles deeper onto one side and stretches a hind leg out behind, eyes drifting shut, then back.
KeyedClip Lying01() {
    const Pose l = LyingPose();
    const Pose stretch = With(l, [](Pose& p) {
        p[J::Hips] += glm::vec3(0.0f, 4.0f, -5.0f);
        p.Move(J::Hips).y += 0.002f;
        p.Plant(Limb::HindR) = 0.0f;
        p[J::HindLeg_R] = {44.0f, -8.0f, 8.0f};
        p[J::HindFoot_R] = {12.0f, 0.0f, 0.0f};
        Look(p, 10.0f, 4.0f, -8.0f);
        Bliss(p, 1.0f);
        EarTips(p, -10.0f);
    });
    return Clip("Lying_01", {Key(0.0f, l), Key(0.9f, stretch), Key(2.6f, stretch, true), Key(3.6f, l)},
                {Over(0.9f, 1.7f, Delta([](Pose& d) { d[J::HindFoot_R].x = 14.0f; }), 0.5f, 2),
                 Breath(1.0f, 1.4f, 1.6f)});
}

// Lifts the head to look around, an ear up, then lies back down.
KeyedClip Lying02() {
    const Pose l = LyingPose();
    const Pose up = With(l, [](Pose& p) {
        Look(p, 0.0f, -14.0f);
        p.Move(J::Chest).y += 0.005f;
        Ears(p, 34.0f, -4.0f, -6.0f);
        EarTips(p, 8.0f);
        Bliss(p, 0.0f);
    });
    return Clip(
        "Lying_02",
        {Key(0.0f, l), Key(0.6f, up), Key(1.3f, With(up, [](Pose& p) { Look(p, 26.0f, 0.0f, 6.0f); })),
         Key(2.1f, With(up, [](Pose& p) { Look(p, -20.0f, 0.0f, -4.0f); })), Key(3.0f, l)},
        {NoseTwitch(0.7f, 0.6f, 4), EarFlick(1.6f, false), Blink(2.4f)});
}

// Washing while lying: one front paw, then the other, licked and rubbed over the face.
KeyedClip LyingCleaning() {
    const Pose l = LyingPose();
    auto paw = [&](bool left) {
        return With(l, [&](Pose& p) {
            const J leg = left ? J::FrontLeg_L : J::FrontLeg_R;
            const J pw = left ? J::FrontPaw_L : J::FrontPaw_R;
            p.Plant(left ? Limb::FrontL : Limb::FrontR) = 0.0f;
            p[leg] = {-96.0f, 0.0f, left ? 16.0f : -16.0f};
            p[pw] = {50.0f, 0.0f, 0.0f};
            p.Move(J::Chest).y += 0.006f;
            Look(p, left ? 10.0f : -10.0f, 20.0f, left ? -10.0f : 10.0f);
            Bliss(p, 0.9f);
        });
    };
    const Pose lick = Delta([](Pose& d) {
        d[J::Head].x = 7.0f;
        d[J::Mouth].x = 5.0f;
    });
    return Clip("Lying_Cleaning",
                {Key(0.0f, l), Key(0.5f, paw(true)), Key(1.6f, paw(true)), Key(2.1f, l),
                 Key(2.6f, paw(false)), Key(3.7f, paw(false)), Key(4.2f, l)},
                {Over(0.5f, 1.1f, lick, 0.5f, 4), Over(2.6f, 1.1f, lick, 0.5f, 4)});
}

// ---- transitions -------------------------------------------------------------------------------

KeyedClip SittingToLying() {
    const Pose step = With(SittingPose(), [](Pose& p) {
        p[J::Hips].x = 10.0f;
        p.Move(J::Hips) = {0.0f, -0.004f, 0.008f};
        p[J::Chest].x = 8.0f;
        p.Pair(J::FrontLeg_L, {-34.0f, 0.0f, 0.0f});
        Look(p, 0.0f, 4.0f);
        Ears(p, -26.0f);
    });
    return Clip("Trans_Sitting_to_Lying",
                {Key(0.0f, SittingPose()), Key(0.55f, step), Key(1.3f, LyingPose())},
                {Over(0.2f, 0.6f, Delta([](Pose& d) { d.Plant(Limb::FrontL) = -0.7f; }), 0.4f),
                 Over(0.45f, 0.6f, Delta([](Pose& d) { d.Plant(Limb::FrontR) = -0.7f; }), 0.4f)});
}

KeyedClip LyingToSitting() {
    const Pose push = With(LyingPose(), [](Pose& p) {
        p.Move(J::Hips) = {0.0f, -0.01f, 0.006f};
        p[J::Hips].x = 4.0f;
        p.Move(J::Chest).y = 0.004f;
        p.Pair(J::FrontLeg_L, {-24.0f, 0.0f, 0.0f});
        Look(p, 0.0f, -6.0f);
        Ears(p, 20.0f);
        Bliss(p, 0.0f);
    });
    return Clip("Trans_Lying_to_Sitting", {Key(0.0f, LyingPose()), Key(0.5f, push), Key(1.1f, SittingPose())},
                {Over(0.1f, 0.6f, Delta([](Pose& d) { d.Plant(Limb::FrontL) = -0.8f; }), 0.4f),
                 Over(0.3f, 0.6f, Delta([](Pose& d) { d.Plant(Limb::FrontR) = -0.8f; }), 0.4f)});
}

KeyedClip SittingToStand() {
    const Pose mid = With(SittingPose(), [](Pose& p) {
        p.Move(J::Hips) = {0.0f, 0.009f, 0.004f};
        p[J::Hips].x = 9.0f;
        Look(p, 0.0f, -6.0f);
    });
    return Clip("Trans_Sitting_to_Stand", {Key(0.0f, SittingPose()), Key(0.4f, mid), Key(0.8f, StandPose())});
}

KeyedClip StandToSitting() {
    const Pose mid = With(StandPose(), [](Pose& p) {
        p.Move(J::Hips) = {0.0f, 0.004f, 0.002f};
        p[J::Hips].x = 6.0f;
    });
    return Clip("Trans_Stand_to_Sitting",
                {Key(0.0f, StandPose()), Key(0.45f, mid), Key(0.9f, SittingPose())});
}

// Rearing: a small crouch, then up onto the haunches with the paws leaving the ground.
KeyedClip SittingToStandHind() {
    const Pose crouch = With(SittingPose(), [](Pose& p) {
        p[J::Hips].x = 6.0f;
        p.Move(J::Hips).y = -0.002f;
        Look(p, 0.0f, 2.0f);
        Ears(p, -8.0f);
    });
    const Pose rising = With(StandHindPose(), [](Pose& p) {
        p[J::Hips].x = -30.0f;
        Look(p, 0.0f, -20.0f);
        p.Plant(Limb::FrontL) = 0.0f;
        p.Plant(Limb::FrontR) = 0.0f;
        p.Pair(J::FrontLeg_L, {10.0f, 0.0f, 2.0f});
    });
    return Clip("Trans_Sitting_to_StandHind", {Key(0.0f, SittingPose()), Key(0.3f, crouch),
                                               Key(0.65f, rising), Key(1.1f, StandHindPose())});
}

KeyedClip StandHindToSitting() {
    const Pose lowering = With(StandHindPose(), [](Pose& p) {
        p[J::Hips].x = -22.0f;
        p.Move(J::Hips).y = 0.004f;
        Look(p, 0.0f, -18.0f);
        p.Pair(J::FrontLeg_L, {-10.0f, 0.0f, 0.0f});
        p.Pair(J::FrontPaw_L, {20.0f, 0.0f, 0.0f});
    });
    return Clip("Trans_StandHind_to_Sitting",
                {Key(0.0f, StandHindPose()), Key(0.45f, lowering), Key(1.0f, SittingPose())});
}

KeyedClip StandHindToLying() {
    const Pose down = With(SittingPose(), [](Pose& p) {
        p[J::Hips].x = 6.0f;
        p.Pair(J::FrontLeg_L, {-20.0f, 0.0f, 0.0f});
        Ears(p, -20.0f);
    });
    return Clip("Trans_StandHind_to_Lying",
                {Key(0.0f, StandHindPose()), Key(0.6f, down), Key(1.7f, LyingPose())});
}

KeyedClip LyingToStandHind() {
    const Pose up = With(SittingPose(), [](Pose& p) {
        p[J::Hips].x = 2.0f;
        Look(p, 0.0f, -8.0f);
        Ears(p, 10.0f);
    });
    return Clip("Trans_Lying_to_StandHind",
                {Key(0.0f, LyingPose()), Key(0.6f, up), Key(1.5f, StandHindPose())});
}

KeyedClip StandAlertedToStandHind() {
    return Clip("Trans_StandAlerted_to_StandHind",
                {Key(0.0f, StandAlertedPose()), Key(0.6f, StandHindPose())}, {Blink(0.2f)});
}

KeyedClip StandHindToStandAlerted() {
    const Pose snap = With(StandAlertedPose(), [](Pose& p) {
        p.Move(J::Hips).y += 0.003f;
        Ears(p, 6.0f);
    });
    return Clip("Trans_StandHind_to_StandAlerted",
                {Key(0.0f, StandHindPose()), Key(0.3f, snap), Key(0.6f, StandAlertedPose())});
}

// ---- walking -----------------------------------------------------------------------------------

// One bunny hop in place: the hind legs push off behind, the body flies in an arc with the front paws
// reaching, lands on the front paws with the rump high, and the hind feet swing forward past the front paws
// before the rabbit gathers again. The hips swing forward and back, so the loop goes nowhere by itself; the
// ears stream back in the air and flop forward on landing.
KeyedClip LocoWalk() {
    const Pose w = WalkPose();
    const Pose push = With(w, [](Pose& p) {
        p.Move(J::Hips) = {0.0f, 0.016f, -0.006f};
        p[J::Hips].x = 4.0f;
        Look(p, 0.0f, -12.0f);
        p.Plant(Limb::FrontL) = 0.0f;
        p.Plant(Limb::FrontR) = 0.0f;
        p.Pair(J::FrontLeg_L, {-58.0f, 0.0f, 0.0f});
        p.Pair(J::FrontPaw_L, {28.0f, 0.0f, 0.0f});
        p.Plant(Limb::HindL) = 0.0f;
        p.Plant(Limb::HindR) = 0.0f;
        p.Pair(J::HindLeg_L, {40.0f, 0.0f, 0.0f});
        p.Pair(J::HindFoot_L, {-9.0f, 0.0f, 0.0f});
        Ears(p, -10.0f, 0.0f, 4.0f);
        EarTips(p, -10.0f);
        p[J::Tail].x = -18.0f;
    });
    const Pose flight = With(w, [](Pose& p) {
        p.Move(J::Hips) = {0.0f, 0.034f, 0.014f};
        p[J::Hips].x = 12.0f;
        Look(p, 0.0f, -8.0f);
        p.Plant(Limb::FrontL) = 0.0f;
        p.Plant(Limb::FrontR) = 0.0f;
        p.Pair(J::FrontLeg_L, {-40.0f, 0.0f, 0.0f});
        p.Pair(J::FrontPaw_L, {16.0f, 0.0f, 0.0f});
        p.Plant(Limb::HindL) = 0.0f;
        p.Plant(Limb::HindR) = 0.0f;
        p.Pair(J::HindLeg_L, {52.0f, 0.0f, 0.0f});
        p.Pair(J::HindFoot_L, {-40.0f, 0.0f, 0.0f});
        Ears(p, -20.0f, 0.0f, 6.0f);
        EarTips(p, -16.0f);
        p[J::Tail].x = -24.0f;
    });
    const Pose land = With(w, [](Pose& p) {
        p.Move(J::Hips) = {0.0f, 0.028f, 0.03f};
        p[J::Hips].x = 30.0f;
        p[J::Chest].x = -8.0f;
        Look(p, 0.0f, -14.0f);
        p.Pair(J::FrontLeg_L, {-6.0f, 0.0f, 0.0f});
        p.Plant(Limb::HindL) = 0.0f;
        p.Plant(Limb::HindR) = 0.0f;
        p.Pair(J::HindLeg_L, {-10.0f, 0.0f, 4.0f});
        p.Pair(J::HindFoot_L, {-12.0f, 0.0f, 0.0f});
        Ears(p, 12.0f, 0.0f, -2.0f);
        EarTips(p, 12.0f);
        p[J::Tail].x = -10.0f;
    });
    // The hind feet come down either side of and ahead of the front paws.
    const Pose pass = With(w, [](Pose& p) {
        p.Move(J::Hips) = {0.0f, 0.026f, 0.054f};
        p[J::Hips].x = 28.0f;
        p[J::Chest].x = -18.0f;
        Look(p, 0.0f, -14.0f);
        p.Pair(J::FrontLeg_L, {10.0f, 0.0f, 0.0f});
        p.Plant(Limb::HindL) = 0.7f;
        p.Plant(Limb::HindR) = 0.7f;
        p.Pair(J::HindLeg_L, {-78.0f, 0.0f, 8.0f});
        p.Pair(J::HindFoot_L, {-10.0f, 0.0f, 0.0f});
        Ears(p, 2.0f, 0.0f, 0.0f);
        EarTips(p, 6.0f);
    });
    return Clip(
        "Loco_Walk",
        {Key(0.0f, w), Key(0.1f, push), Key(0.22f, flight), Key(0.32f, land), Key(0.44f, pass), Key(0.6f, w)},
        {}, true);
}

KeyedClip WalkStart() {
    const Pose mid = With(SittingPose(), [](Pose& p) {
        p.Move(J::Hips) = {0.0f, 0.006f, 0.004f};
        p[J::Hips].x = 10.0f;
        Look(p, 0.0f, -8.0f);
        Ears(p, -10.0f);
    });
    return Clip("Trans_WalkStart", {Key(0.0f, SittingPose()), Key(0.22f, mid), Key(0.45f, WalkPose())});
}

KeyedClip WalkStop() {
    const Pose settle = With(WalkPose(), [](Pose& p) {
        p.Move(J::Hips) = {0.0f, 0.002f, -0.004f};
        p[J::Hips].x = 6.0f;
        Look(p, 0.0f, -10.0f);
        Ears(p, 4.0f);
    });
    return Clip("Trans_WalkStop", {Key(0.0f, WalkPose()), Key(0.3f, settle), Key(0.6f, SittingPose())},
                {Blink(0.35f)});
}

// A turn while walking: the head leads into the turn and the rabbit hops round in three short hops, a front
// paw stepping toward the turn and the hind feet leaving the ground on each, so the legs keep moving while
// the game turns the rabbit itself (90 degrees in about a second); the clip ends where it began.
KeyedClip WalkingTurn(bool left) {
    const float s = left ? 1.0f : -1.0f;
    const Pose w = WalkPose();
    auto hop = [&](float lift, float bend, bool leadingPaw) {
        return With(w, [&](Pose& p) {
            p.Move(J::Hips) = {-0.006f * s * bend, 0.004f + lift, 0.004f};
            p[J::Hips] += glm::vec3(6.0f * lift / 0.012f, 16.0f * s * bend, -4.0f * s * bend);
            p[J::Chest].y += 10.0f * s * bend;
            Look(p, 22.0f * s * bend, -4.0f, 6.0f * s * bend);
            p[J::Tail].y = -14.0f * s * bend;
            const bool airborne = lift > 0.0f;
            p.Plant(Limb::HindL) = airborne ? 0.0f : 1.0f;
            p.Plant(Limb::HindR) = airborne ? 0.0f : 1.0f;
            if (airborne) {
                p.Pair(J::HindLeg_L, {14.0f, 0.0f, 0.0f});
                p.Pair(J::HindFoot_L, {-4.0f, 0.0f, 0.0f});
            }
            // The paw on the side of the turn lifts and reaches round.
            const J leg = (left == leadingPaw) ? J::FrontLeg_L : J::FrontLeg_R;
            const Limb limb = (left == leadingPaw) ? Limb::FrontL : Limb::FrontR;
            p.Plant(limb) = 0.0f;
            p[leg] += glm::vec3(-34.0f, 10.0f * s, 0.0f);
            p[leg == J::FrontLeg_L ? J::FrontPaw_L : J::FrontPaw_R].x = 24.0f;
            Ears(p, -6.0f + 10.0f * lift / 0.012f);
            p[left ? J::Ear_L : J::Ear_R] += glm::vec3(0.0f, 10.0f * s, 0.0f);
        });
    };
    return Clip(left ? "Trans_TurnL90" : "Trans_TurnR90",
                {Key(0.0f, w), Key(0.18f, hop(0.012f, 1.0f, true)), Key(0.36f, hop(0.0f, 0.9f, false)),
                 Key(0.54f, hop(0.012f, 0.8f, false)), Key(0.72f, hop(0.0f, 0.6f, true)),
                 Key(0.86f, hop(0.008f, 0.3f, true)), Key(1.0f, w)});
}

// Turning round on the spot from sitting: a look to that side, the body follows in a small shuffle.
KeyedClip SittingTurn(bool left) {
    const float s = left ? 1.0f : -1.0f;
    const Pose sit = SittingPose();
    const Pose look = With(sit, [&](Pose& p) {
        Look(p, 28.0f * s, -2.0f, 6.0f * s);
        p[left ? J::Ear_L : J::Ear_R] += glm::vec3(0.0f, 14.0f * s, 0.0f);
    });
    const Pose shuffle = With(sit, [&](Pose& p) {
        p.Move(J::Hips) = {-0.005f * s, 0.01f, 0.004f};
        p[J::Hips] += glm::vec3(8.0f, 14.0f * s, -4.0f * s);
        Look(p, 16.0f * s, -2.0f, 4.0f * s);
        p.Plant(Limb::HindL) = 0.4f;
        p.Plant(Limb::HindR) = 0.4f;
        Ears(p, -10.0f);
    });
    const Pose settle = With(sit, [&](Pose& p) {
        p[J::Hips].y = 4.0f * s;
        Look(p, 6.0f * s);
    });
    return Clip(left ? "Trans_TurnL90_OnSpot" : "Trans_TurnR90_OnSpot",
                {Key(0.0f, sit), Key(0.3f, look), Key(0.55f, shuffle), Key(0.8f, settle), Key(1.0f, sit)});
}

// ---- others ------------------------------------------------------------------------------------

KeyedClip AddLookUp() {
    const Pose sit = SittingPose();
    const Pose up = With(sit, [](Pose& p) {
        p[J::Hips].x = -6.0f;
        Look(p, 0.0f, -38.0f);
        Ears(p, -10.0f, -4.0f);
    });
    return Clip("Add_Look_Up", {Key(0.0f, sit), Key(0.5f, up), Key(1.2f, up, true), Key(1.7f, sit)},
                {NoseTwitch(0.6f, 0.5f, 3)});
}

// Boxing: crouch, rear up with both front paws striking out twice, ears flat back, then sit again.
KeyedClip AttackLegsFront() {
    const Pose sit = SittingPose();
    const Pose crouch = With(sit, [](Pose& p) {
        p[J::Hips].x = 8.0f;
        p.Move(J::Hips).y = -0.003f;
        Look(p, 0.0f, 8.0f);
        Ears(p, -40.0f, 0.0f, 10.0f);
    });
    const Pose rear = With(StandHindPose(), [](Pose& p) {
        p[J::Hips].x = -36.0f;
        p.Move(J::Hips).z = 0.01f;
        Look(p, 0.0f, -28.0f);
        p.Pair(J::FrontLeg_L, {-60.0f, 0.0f, 8.0f});
        p.Pair(J::FrontPaw_L, {10.0f, 0.0f, 0.0f});
        Ears(p, -52.0f, 0.0f, 14.0f);
    });
    const Pose strike = With(rear, [](Pose& p) {
        p[J::Hips].x = -20.0f;
        p.Move(J::Hips).z = 0.02f;
        p.Pair(J::FrontLeg_L, {-100.0f, 0.0f, 4.0f});
        p.Pair(J::FrontPaw_L, {-10.0f, 0.0f, 0.0f});
    });
    return Clip("Attack_LegsFront_01",
                {Key(0.0f, sit), Key(0.22f, crouch), Key(0.42f, rear), Key(0.56f, strike), Key(0.7f, rear),
                 Key(0.84f, strike), Key(1.15f, crouch), Key(1.6f, sit)});
}

}  // namespace

std::vector<KeyedClip> RabbitKeyedClips() {
    std::vector<KeyedClip> clips{
        LocoWalk(),
        LyingLoop(),
        Lying01(),
        Lying02(),
        LyingCleaning(),
        BreathingLoop("Sitting_00_Loop", SittingPose(), 2.6f, 1.0f, false),
        Sitting01(),
        Sitting02(),
        Sitting03Chewing(),
        Sitting04Sniffing(),
        SittingCleaning(),
        SittingDigging(true),
        SittingDigging(false),
        SittingEating(),
        SittingScratching(),
        BreathingLoop("Stand_00_Loop", StandPose(), 2.4f, 1.0f, false),
        Stand01(),
        Stand02(),
        Breathing(StandAlerted00(), 1.8f),
        Breathing(StandAlerted01(), 1.8f),
        Breathing(StandAlerted02(), 1.8f),
        Breathing(StandAlertedChecking(), 1.8f),
        Breathing(StandHind00(), 1.8f),
        Breathing(StandHind01(), 1.8f),
        LyingToSitting(),
        LyingToStandHind(),
        SittingToLying(),
        SittingToStand(),
        SittingToStandHind(),
        StandToSitting(),
        StandAlertedToStandHind(),
        StandHindToLying(),
        StandHindToSitting(),
        StandHindToStandAlerted(),
        WalkingTurn(true),
        SittingTurn(true),
        WalkingTurn(false),
        SittingTurn(false),
        WalkStart(),
        WalkStop(),
        AddLookUp(),
        AttackLegsFront(),
    };
    for (size_t i = 0; i < clips.size(); ++i) {
        if (i >= ClipNames().size() || clips[i].name != ClipNames()[i]) {
            throw std::logic_error("clip " + clips[i].name + " is out of the animation-key order");
        }
    }
    return clips;
}

void AddRabbitClips(Asset& asset) {
    std::array<int, kJointCount> nodeOf{};
    for (int j = 0; j < kJointCount; ++j) {
        nodeOf[size_t(j)] = asset.FindNode(std::string(Info(Joint(j)).name));
        if (nodeOf[size_t(j)] < 0)
            throw std::logic_error("rabbit has no node " + std::string(Info(Joint(j)).name));
    }
    for (auto& animation : BakeClips(RabbitKeyedClips(), nodeOf, RestPose(), 30.0f)) {
        asset.animations.push_back(std::move(animation));
    }
}

}  // namespace quill::model_gen
