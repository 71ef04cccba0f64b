// The panel fade, advanced each frame.
#include "garden_ui/canvas_fader.h"

#include <algorithm>

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/panel_group.h"

namespace quill {

CanvasFader* CanvasFader::Begin(platform::Object& target, bool isFadeOut, float duration,
                                bool ignoreTimeScale, std::function<void()> onFinished) {
    CanvasFader* fader = target.GetComponent<CanvasFader>();
    if (!fader) fader = target.AddComponent<CanvasFader>();
    fader->Play(isFadeOut, duration, ignoreTimeScale, std::move(onFinished));
    return fader;
}

void CanvasFader::Play(bool isFadeOut, float duration, bool ignoreTimeScale,
                       std::function<void()> onFinished) {
    SetEnabled(true);
    if (!_canvasGroup) _canvasGroup = GetObject().GetComponent<platform::PanelGroup>();
    if (!_canvasGroup) _canvasGroup = GetObject().AddComponent<platform::PanelGroup>();
    _canvasGroup->SetAlpha(isFadeOut ? 1.0f : 0.0f);
    _onFinished = std::move(onFinished);
    _fadeState = isFadeOut ? FadeState::FadeOut : FadeState::FadeIn;
    _duration = duration;
    _ignoreTimeScale = ignoreTimeScale;
}

void CanvasFader::OnFrame() {
    if (_fadeState == FadeState::None || !_canvasGroup) return;
    const auto& time = GetWorld().Time();
    const float t = static_cast<float>(_ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
    // A zero duration ends in its first frame.
    const float step = _duration > 0.0f ? t / _duration : 1.0f;
    float alpha = _canvasGroup->Alpha() + (_fadeState == FadeState::FadeIn ? step : -step);
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    _canvasGroup->SetAlpha(alpha);
    // Only the end value of its own direction ends a fade: a fade-out that has not moved yet (a paused game
    // under a scaled fade) is still at 1, and must not count as done.
    const bool reachedEnd = _fadeState == FadeState::FadeIn ? alpha >= 1.0f : alpha <= 0.0f;
    if (!reachedEnd) return;
    // Taken out first: the callback may destroy this object or start another fade.
    auto finished = std::move(_onFinished);
    _onFinished = nullptr;
    _fadeState = FadeState::None;
    SetEnabled(false);
    if (finished) finished();
}

}  // namespace quill
