// CameraBackdrop: stretches its object's sprites over the main camera's view, behind what it frames.
#pragma once

#include "platform/scene/component.h"

namespace quill {

// The board frames the camera when it first runs; a backdrop after it in the tree order fits itself in
// the same frame, and again whenever the window changes shape.
class CameraBackdrop : public platform::Component {
public:
    float distance = 20.0f;  // in front of the camera, beyond the board

protected:
    void OnFirstRun() override { Fit(); }
    void OnFrame() override;

private:
    void Fit();
    int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace quill
