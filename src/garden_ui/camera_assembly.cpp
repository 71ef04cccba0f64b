// Placing the garden's cameras and the drag area that orbits the main one.
#include "garden_ui/camera_assembly.h"

#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "assembly/garden_layout.h"
#include "assembly/scene_assembly.h"
#include "garden_ui/garden_camera.h"
#include "garden_ui/player_camera.h"
#include "platform/input/joystick.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace quill {

using platform::Color;
using platform::Object;
using platform::SceneManager;

namespace {

// An invisible floating stick over the whole garden, on a canvas behind every other: a one-finger drag
// anywhere the buttons are not orbits the camera, and the press still reaches the scene for taps.
platform::Joystick* BuildCameraJoystick(SceneManager& scenes) {
    Object* root = scenes.CreateObject("CameraControlCanvas");
    root->AddComponent<platform::Canvas>()->sortingOrder = -100;
    Object* area = scenes.CreateObject("joystick", root);
    area->AddComponent<platform::RectTransform>()->Stretch();
    area->AddComponent<platform::Image>()->color = Color::Clear();
    // The ring's radius (180 canvas units) is the drag that gives full deflection.
    Object* base = scenes.CreateObject("JoystickBase", area);
    base->AddComponent<platform::RectTransform>()->sizeDelta = {360.0f, 360.0f};
    Object* handle = scenes.CreateObject("JoystickHandle", base);
    handle->AddComponent<platform::RectTransform>()->sizeDelta = {120.0f, 120.0f};
    auto* stick = area->AddComponent<platform::Joystick>();
    stick->base = base;
    stick->handle = handle;
    stick->floating = true;
    stick->sharePressWithScene = true;
    return stick;
}

Object* Marker(SceneManager& scenes, const std::string& name, Object* parent, const glm::vec3& position) {
    Object* o = scenes.CreateObject(name, parent);
    o->GetTransform().SetPosition(position);
    return o;
}

}  // namespace

Object* BuildGardenCamera(SceneManager& scenes, const GardenLayout& l) {
    Object* o = scenes.CreateObject("MainCamera");
    o->SetTag("MainCamera");
    auto* camera = o->AddComponent<platform::Camera>();
    camera->fieldOfView = l.cameraFieldOfView;
    camera->nearClip = 0.02f;
    camera->farClip = l.skyRadius * 1.5f;
    camera->backgroundColor = l.skyHorizon;
    o->GetTransform().SetPosition(l.cameraPosition);
    glm::vec3 forward = l.cameraLookAt - l.cameraPosition;
    if (glm::length(forward) > 1e-5f) {
        o->GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(forward), glm::vec3(0, 1, 0)));
    }
    o->AddComponent<platform::SphereCollider>()->radius = 0.1f;

    // The places are laid out by the camera from the rabbit's size when it first runs; the layout gives
    // the rabbit's home and the side it is seen from.
    Object* places = scenes.CreateObject("CameraPositions");
    auto* player = o->AddComponent<PlayerCamera>();
    player->homePosition = glm::vec3(l.cameraLookAt.x, 0.0f, l.cameraLookAt.z);
    player->homeViewDirection = l.cameraPosition - player->homePosition;
    player->defaultCameraPosition = Marker(scenes, "defaultCameraPosition", places, l.cameraPosition);
    player->touchCameraPosition = Marker(scenes, "touchCameraPosition", places, l.cameraPosition);
    Object* random = scenes.CreateObject("randomCameraPositions", places);
    for (int i = 1; i <= 3; ++i) {
        player->randomCameraPositions.push_back(
            Marker(scenes, "RandomCameraPosition_" + std::to_string(i), random, l.cameraPosition));
    }
    player->joystick = BuildCameraJoystick(scenes);

    Object* building = scenes.CreateObject("GardenCamera");
    auto* buildingCamera = building->AddComponent<platform::Camera>();
    buildingCamera->fieldOfView = l.cameraFieldOfView;
    buildingCamera->nearClip = 0.05f;
    buildingCamera->farClip = l.skyRadius * 1.5f;
    buildingCamera->backgroundColor = l.skyHorizon;
    buildingCamera->depth = 1;
    building->AddComponent<GardenCamera>();
    return o;
}

void AssembleGardenCamera(SceneAssembly& assembly) {
    BuildGardenCamera(assembly.scenes, assembly.Layout());
}

}  // namespace quill
