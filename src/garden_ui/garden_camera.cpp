// The building camera's switch and aim.
#include "garden_ui/garden_camera.h"

#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace quill {

// The lookup comes first because Inactivate does nothing while the pointer is null.
void GardenCamera::OnCreate() {
    gardenCamera = GetObject().GetComponent<platform::Camera>();
    Inactivate();
}

void GardenCamera::Activate() {
    if (gardenCamera) gardenCamera->SetEnabled(true);
}

void GardenCamera::Inactivate() {
    if (gardenCamera) gardenCamera->SetEnabled(false);
}

// Aims once, at where the target is now; a moving target needs another call.
void GardenCamera::Direct(const platform::Transform& target) {
    GetTransform().LookAt(target.Position());
}

}  // namespace quill
