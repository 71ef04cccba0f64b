// SkyBackdrop: the shared sky shown behind the board: world sprites stretched over the main camera's view
// that follow the SkyBackController's three images (their pictures and alphas).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace quill::platform {
class SpriteRenderer;
}

namespace quill {

// The screen's UI layer draws over every camera, so the sky's own canvas would hide the board: the scene
// keeps that canvas from drawing and shows its images here, behind the board, in step with every fade.
class SkyBackdrop : public platform::Component {
public:
    float distance = 20.0f;  // in front of the camera, beyond the board
    platform::Ref<platform::SpriteRenderer> night, twilight, daytime;

protected:
    // After the board in tree order: the board has framed the camera by then.
    void OnFirstRun() override;
    void OnFrame() override;

private:
    void Fit();
    void Follow();
    int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace quill
