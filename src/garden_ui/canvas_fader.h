// CanvasFader: fades the panel group on its object in or out and reports when the fade is over.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/scene/component.h"

namespace quill::platform {
class PanelGroup;
}  // namespace quill::platform

namespace quill {

class CanvasFader : public platform::Component {
public:
    enum class FadeState : int32_t { None = 0, FadeIn = 1, FadeOut = 2 };

    // The fader on `target`, added when it has none, playing the given fade.
    static CanvasFader* Begin(platform::Object& target, bool isFadeOut, float duration,
                              bool ignoreTimeScale = true, std::function<void()> onFinished = {});

    // Starts from alpha 1 (fade-out) or 0 (fade-in); a fade already running restarts from there.
    void Play(bool isFadeOut, float duration, bool ignoreTimeScale = true,
              std::function<void()> onFinished = {});

    FadeState State() const { return _fadeState; }

    platform::PanelGroup* _canvasGroup = nullptr;
    FadeState _fadeState = FadeState::None;
    float _duration = 0.0f;
    bool _ignoreTimeScale = true;
    // Runs once, in the frame the fade reaches its end value. Whoever passes it must outlive the fade, or
    // capture only what it owns: the fader dies with its object, taking the callback along.
    std::function<void()> _onFinished;

protected:
    void OnFrame() override;
};

}  // namespace quill
