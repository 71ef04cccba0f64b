// LevelUpBtn: the level-up button, lit and pulsing while the balance covers the level's need.
#pragma once

#include "platform/scene/singleton_component.h"
#include "platform/tween/tween.h"

namespace quill::platform {
class Button;
class Image;
}  // namespace quill::platform

namespace quill {

class LevelUpBtn : public platform::SingletonComponent<LevelUpBtn> {
public:
    static constexpr float PulseScale = 0.15f;
    static constexpr float PulseDuration = 1.5f;

    platform::Button* btn = nullptr;
    platform::Image* bg = nullptr;
    platform::Image* notice = nullptr;
    platform::Tween tween;
    bool effectIsActive = false;

    void Activate();
    void Inactivate();
    void Tap();

protected:
    void OnFirstRun() override;
    void OnSingletonDestroy() override { tween.Kill(); }
};

}  // namespace quill
