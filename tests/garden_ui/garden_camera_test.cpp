// The building camera: off from the start, takes over the view when switched on, and aims at a target.
#include "garden_ui/garden_camera.h"

#include <gtest/gtest.h>

#include "garden_ui/camera_scene.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"

namespace quill {
namespace {

using platform::Camera;
using quill::testing::CameraScene;

// Follows the main view from the player's camera to the building camera and back. Each hand-over
// takes two calls, one switching a camera on and one switching the other off, and a step before
// Camera::Main is read. The building camera is placed and aimed before it is switched on.
TEST(GardenCamera, StartsOffAndShowsATargetWhileThePlayerCameraIsOff) {
    CameraScene s;
    auto* building = s.Scenes().FindComponent<GardenCamera>(true);
    ASSERT_NE(building, nullptr);
    ASSERT_NE(building->gardenCamera, nullptr);
    EXPECT_FALSE(building->gardenCamera->Enabled());
    EXPECT_EQ(Camera::Main(), s.camera->myCamera);

    platform::Object* shown = s.Create("NewObject");
    shown->GetTransform().SetPosition({1.0f, 0.0f, 2.0f});
    // Placed 8 to the side and 8 above the target, so looking at it means the direction (-8, -8,
    // 0), or about (-0.707, -0.707, 0) once normalised.
    building->GetTransform().SetPosition(shown->GetTransform().Position() + glm::vec3(8.0f, 8.0f, 0.0f));
    building->Direct(shown->GetTransform());
    building->Activate();
    s.camera->InactivateCamera();
    s.Step();
    EXPECT_EQ(Camera::Main(), building->gardenCamera);
    glm::vec3 toTarget = glm::normalize(glm::vec3(-8.0f, -8.0f, 0.0f));
    glm::vec3 forward = building->GetTransform().Forward();
    // Both vectors have length 1, so their dot product reaches 1 only when they point the same
    // way.
    EXPECT_NEAR(glm::dot(forward, toTarget), 1.0f, 1e-5f);

    building->Inactivate();
    s.camera->Activate();
    s.Step();
    EXPECT_EQ(Camera::Main(), s.camera->myCamera);
}

}  // namespace
}  // namespace quill
