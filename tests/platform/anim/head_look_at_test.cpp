// The head look-at through the frame loop: aim, limits, neck share, blending in and out, and clip poses.
#include "platform/anim/head_look_at.h"

#include <gtest/gtest.h>
#include <cmath>

#include "engine_fixture.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;

glm::quat AxisAngle(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// Yaw and pitch in degrees of a world direction, seen from a root facing +Z.
glm::vec2 Angles(glm::vec3 d) {
    d = glm::normalize(d);
    return {glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::asin(d.y))};
}

// Where a target at `yaw`/`pitch` degrees and 2 m from `from` is.
glm::vec3 Toward(glm::vec3 from, float yaw, float pitch) {
    float y = glm::radians(yaw), p = glm::radians(pitch);
    return from + 2.0f * glm::vec3(std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p));
}

struct Critter {
    Engine e;
    Object* root = e.Create("Rabbit");
    Object* neck = e.Create("Neck", e.Create("Chest", root));
    Object* head = e.Create("Head", neck);
    HeadLookAt* look = nullptr;

    explicit Critter(bool withPlayer) {
        neck->GetTransform().SetLocalPosition({0, 0.1f, 0.08f});
        head->GetTransform().SetLocalPosition({0, 0.05f, 0.03f});
        if (withPlayer) {
            // The clip nods the head down 20 degrees and keeps it there.
            auto clip = std::make_shared<AnimationClip>("Nod_Loop");
            NodeChannels& c = clip->Channels("Head");
            c.rotation.times = {0.0f, 1.0f};
            c.rotation.values = {AxisAngle(20, {1, 0, 0}), AxisAngle(20, {1, 0, 0})};
            clip->RecomputeLength();
            clip->loop = true;
            auto* player = root->AddComponent<ClipPlayer>();
            player->AddState("Nod_Loop", clip);
            player->Play("Nod_Loop");
        }
        look = root->AddComponent<HeadLookAt>();
    }
    glm::vec3 HeadPos() const { return head->GetTransform().Position(); }
    glm::vec2 HeadAngles() const { return Angles(head->GetTransform().Forward()); }
    glm::vec2 NeckAngles() const { return Angles(neck->GetTransform().Forward()); }
};

TEST(HeadLookAt, TurnsTheHeadOntoTheTargetWithTheNeckTakingItsShare) {
    for (bool withPlayer : {false, true}) {
        Critter c(withPlayer);
        c.look->SetTarget(Toward(c.HeadPos(), 40.0f, 20.0f));
        c.look->SetLooking(true);
        c.e.Step(10);
        glm::vec2 head = c.HeadAngles();
        EXPECT_NEAR(head.x, 40.0f, 0.5f) << withPlayer;
        EXPECT_NEAR(head.y, 20.0f, 0.5f) << withPlayer;
        EXPECT_NEAR(c.NeckAngles().x, 0.3f * 40.0f, 2.0f) << withPlayer;
        // The turn is taken back before the next: twenty frames on, it has not built up.
        c.e.Step(20);
        EXPECT_NEAR(c.HeadAngles().x, head.x, 1e-3f) << withPlayer;
        EXPECT_NEAR(c.HeadAngles().y, head.y, 1e-3f) << withPlayer;
    }
}

TEST(HeadLookAt, KeepsWithinItsLimits) {
    struct Case {
        float yaw, pitch;
        float expectedYaw, expectedPitch;
    };
    const Case cases[] = {
        {120.0f, 0.0f, 70.0f, 0.0f},  {-150.0f, 0.0f, -70.0f, 0.0f}, {0.0f, 80.0f, 0.0f, 40.0f},
        {0.0f, -60.0f, 0.0f, -40.0f}, {90.0f, 60.0f, 70.0f, 40.0f},  {30.0f, -10.0f, 30.0f, -10.0f},
    };
    for (const Case& k : cases) {
        Critter c(true);
        c.look->SetTarget(Toward(c.HeadPos(), k.yaw, k.pitch));
        c.look->SetLooking(true);
        c.e.Step(10);
        glm::vec2 head = c.HeadAngles();
        EXPECT_NEAR(head.x, k.expectedYaw, 0.5f) << k.yaw << " " << k.pitch;
        EXPECT_NEAR(head.y, k.expectedPitch, 0.5f) << k.yaw << " " << k.pitch;
    }
}

TEST(HeadLookAt, BlendsInAndOutOverAQuarterSecondAndThenLeavesThePoseAlone) {
    for (bool withPlayer : {false, true}) {
        Critter c(withPlayer);
        c.e.Step(1);
        const glm::quat headPose = c.head->GetTransform().LocalRotation();
        const glm::quat neckPose = c.neck->GetTransform().LocalRotation();
        c.look->SetTarget(Toward(c.HeadPos(), -50.0f, 0.0f));
        c.look->SetLooking(true);
        c.e.Step(4);
        EXPECT_GT(c.look->Weight(), 0.3f);
        EXPECT_LT(c.look->Weight(), 0.7f);
        const float partway = c.HeadAngles().x;
        EXPECT_LT(partway, -5.0f);
        EXPECT_GT(partway, -45.0f);
        c.e.Step(4);  // 0.25 s is 7.5 frames
        EXPECT_EQ(c.look->Weight(), 1.0f);
        EXPECT_NEAR(c.HeadAngles().x, -50.0f, 0.5f);

        c.look->SetLooking(false);
        c.e.Step(4);
        EXPECT_GT(c.look->Weight(), 0.0f);
        c.e.Step(4);
        EXPECT_EQ(c.look->Weight(), 0.0f);
        // Without a player the turn is taken back bit for bit; with one the clip writes its own pose again.
        const glm::quat head = c.head->GetTransform().LocalRotation();
        if (withPlayer) {
            EXPECT_GT(std::abs(glm::dot(head, headPose)), 1.0f - 1e-6f);
        } else {
            EXPECT_EQ(head, headPose);
        }
        EXPECT_EQ(c.neck->GetTransform().LocalRotation(), neckPose) << withPlayer;
    }
}

TEST(HeadLookAt, OffFromTheStartNeverTouchesTheNodes) {
    Critter c(false);
    c.head->GetTransform().SetLocalRotation(AxisAngle(15, {0, 1, 0}));
    const glm::quat pose = c.head->GetTransform().LocalRotation();
    c.look->SetTarget(Toward(c.HeadPos(), 60.0f, 0.0f));
    c.e.Step(10);
    EXPECT_EQ(c.head->GetTransform().LocalRotation(), pose);
}

TEST(HeadLookAt, LooksAtTheMainCameraUnlessToldOtherwise) {
    Critter c(true);
    Object* cam = c.e.Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->GetTransform().SetPosition(Toward(c.HeadPos(), -35.0f, 10.0f));
    c.look->SetLooking(true);
    c.e.Step(10);
    EXPECT_NEAR(c.HeadAngles().x, -35.0f, 0.5f);
    EXPECT_NEAR(c.HeadAngles().y, 10.0f, 0.5f);

    // An object target is followed while it lives; once it is gone the camera is back.
    Object* bird = c.e.Create("Bird");
    bird->GetTransform().SetPosition(Toward(c.HeadPos(), 25.0f, 0.0f));
    c.look->SetTarget(bird);
    c.e.Step(2);
    EXPECT_NEAR(c.HeadAngles().x, 25.0f, 0.5f);
    Destroy(bird);
    c.e.Step(2);
    EXPECT_NEAR(c.HeadAngles().x, -35.0f, 0.5f);
}

TEST(HeadLookAt, RunsAfterAPlayerOnTheModelBelowIt) {
    // The look-at on the pet's object, the player on the model under it: the parent's OnFrame comes first.
    Engine e;
    Object* pet = e.Create("Pet");
    Object* model = e.Create("Rabbit", pet);
    Object* head = e.Create("Head", e.Create("Neck", model));
    auto clip = std::make_shared<AnimationClip>("Nod_Loop");
    clip->Channels("Head").rotation = {
        Interpolation::Linear, {0.0f, 1.0f}, {AxisAngle(20, {1, 0, 0}), AxisAngle(20, {1, 0, 0})}};
    clip->RecomputeLength();
    clip->loop = true;
    auto* look = pet->AddComponent<HeadLookAt>();
    auto* player = model->AddComponent<ClipPlayer>();
    player->AddState("Nod_Loop", clip);
    player->Play("Nod_Loop");
    look->SetTarget(Toward(head->GetTransform().Position(), 30.0f, 0.0f));
    look->SetLooking(true);
    e.Step(10);
    EXPECT_NEAR(Angles(head->GetTransform().Forward()).x, 30.0f, 0.5f);
    EXPECT_NEAR(Angles(head->GetTransform().Forward()).y, 0.0f, 0.5f);
}

TEST(HeadLookAt, LimitsFollowTheRootsFacing) {
    Critter c(false);
    c.root->GetTransform().SetRotation(AxisAngle(90, {0, 1, 0}));  // now facing +X
    // Straight behind the root's old facing is 90 degrees to its right now: beyond the limit.
    c.look->SetTarget(c.HeadPos() + glm::vec3(0, 0, -2));
    c.look->SetLooking(true);
    c.e.Step(10);
    EXPECT_NEAR(c.HeadAngles().x, 90.0f + 70.0f, 0.5f);
}

}  // namespace
}  // namespace quill::platform
