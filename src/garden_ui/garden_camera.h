// GardenCamera: the second garden camera, switched on only while a newly built garden object is shown.
#pragma once

#include "platform/scene/component.h"

namespace quill::platform {
class Camera;
class Transform;
}  // namespace quill::platform

namespace quill {

// Off from its creation; whoever shows the scene through it turns PlayerCamera's camera off meanwhile.
class GardenCamera : public platform::Component {
public:
    platform::Camera* gardenCamera = nullptr;

    void Activate();
    void Inactivate();
    // Turns to look at the target's position.
    void Direct(const platform::Transform& target);

protected:
    void OnCreate() override;
};

}  // namespace quill
