// SceneChangeLoading: the cover over a scene just entered, fading away once the scene has started.
#pragma once

#include "platform/scene/singleton_component.h"

namespace quill {

// Its first child is the cover. 0.5 s into the scene the whole object fades out over 1 s of real time and is
// then destroyed.
class SceneChangeLoading : public platform::SingletonComponent<SceneChangeLoading> {
public:
    static constexpr double WaitBeforeFade = 0.5;
    static constexpr float FadeDuration = 1.0f;

protected:
    void OnSingletonCreate() override;
    void OnFirstRun() override;

private:
    platform::Routine FadeAway();
    // The fade is over: the cover goes.
    void OnFinished();
};

}  // namespace quill
