// TapEffect: a sparkle wherever the screen is pressed, buttons included.
#pragma once

#include <vector>

#include "platform/scene/component.h"

namespace quill::platform {
class Camera;
class ParticleSystem;
}  // namespace quill::platform

namespace quill {

class TapEffect : public platform::Component {
public:
    std::vector<platform::ParticleSystem*> array;
    platform::Camera* _camera = nullptr;

protected:
    void OnFirstRun() override;
    void OnFrame() override;
};

}  // namespace quill
