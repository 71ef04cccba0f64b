// A garden without scenery or brain for camera tests: the real camera rig and a still rabbit at the origin.
#pragma once

#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "assembly/garden_layout.h"
#include "engine_fixture.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/camera_assembly.h"
#include "garden_ui/player_camera.h"
#include "pet/body/body.h"
#include "pet/pet_assembly.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace quill::testing {

// Seconds of age that make the rabbit `size` centimetres tall (15 at birth, +0.001 every 576 s).
inline int64_t AgeForSize(float size) {
    return static_cast<int64_t>((size - 15.0f) / 0.001f * 576.0f);
}

struct CameraScene : Engine {
    GardenLayout layout;
    platform::Object* pet = nullptr;
    PlayerCamera* camera = nullptr;

    explicit CameraScene(int64_t ageSeconds = 0) {
        PlayerPrefs::SetInt(PlayerPrefsKeys::unixTimeOfBirth, 1'800'000'000 - ageSeconds);
        BuildGardenCamera(Scenes(), layout);
        pet = BuildPet(Scenes(), layout, false);
        camera = PlayerCamera::Inst();
        Step();
    }

    platform::Transform& Cam() { return camera->GetTransform(); }
    glm::vec3 LookPoint() { return Body::Inst()->GetCameraLookPosition(); }
    float DistanceToLookPoint() { return glm::distance(Cam().Position(), LookPoint()); }
    glm::vec2 Screen(const glm::vec3& point) {
        glm::vec2 viewport(world.Display().windowWidth, world.Display().windowHeight);
        glm::vec3 p = camera->myCamera->WorldToScreenPoint(point, viewport);
        return {p.x, p.y};
    }
    glm::vec2 ScreenCentre() {
        return {world.Display().windowWidth * 0.5f, world.Display().windowHeight * 0.5f};
    }
    // The middle of the rabbit's body on screen.
    glm::vec2 RabbitOnScreen() {
        return Screen(pet->FindChild("TouchCollider")->GetTransform().TransformPoint({0, 0.13f, 0.02f}));
    }

    platform::Input& In() { return world.GetInput(); }
    void Press(glm::vec2 at) {
        In().InjectPointerMove(at);
        In().InjectPointerDown(at);
        Step();
    }
    void MoveTo(glm::vec2 at) {
        In().InjectPointerMove(at);
        Step();
    }
    void Release(glm::vec2 at) {
        In().InjectPointerUp(at);
        Step();
    }
    // Holds a drag `offset` pixels from where it started for `frames` frames, then lets go.
    void HoldDrag(glm::vec2 offset, int frames) {
        glm::vec2 from = ScreenCentre();
        Press(from);
        MoveTo(from + offset);
        Step(frames - 1);
        Release(from + offset);
    }
};

}  // namespace quill::testing
