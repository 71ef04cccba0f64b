// The garden's button bar: the feed and stroke buttons with their gauges, and the clean button.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"
#include "platform/scene/template.h"
#include "platform/tween/tween.h"

namespace quill::platform {
class Button;
class Image;
class PanelGroup;
class UiShine;
}  // namespace quill::platform

namespace quill {

class FeedBtn;
class TouchBtn;

class BtnCanvas : public platform::SingletonComponent<BtnCanvas> {
public:
    enum class ButtonType : int32_t { Feed = 0, Touch = 1 };

    platform::PanelGroup* canvasGroup = nullptr;
    FeedBtn* feedBtn = nullptr;
    TouchBtn* touchBtn = nullptr;
    glm::vec3 defaultBtnScale{1.0f};

    void Show();
    void Hide();
    void ActivateTap();
    void InactivateTap();
    // The chosen button grows and glows, the other shrinks, and the bar stops taking taps until cancelled.
    void ExecuteSelectBtnEffect(ButtonType type);
    void CancelSelectBtnEffect();

protected:
    void OnSingletonCreate() override;
};

// What the gauge buttons share.
void TweenGauge(const platform::Ref<platform::Image>& fill, int value);
void SetShine(const platform::Ref<platform::UiShine>& shine, bool on);
// Shows the glow breathing (restarting `pulse`), or hides it and stops `pulse`.
void SetSelectGlow(const platform::Ref<platform::Image>& halo, platform::Tween& pulse, bool on);
// The shine on the gauge's ring, once it has one and `shine` is not set yet.
void TakeShineOf(const platform::Ref<platform::Image>& fill, platform::Ref<platform::UiShine>& shine);
platform::Button* ButtonOf(const platform::Component& component);
void RemoveListeners(platform::Button* button);

// A round button whose ring gauge mirrors a 0..100 value and whose shine runs while its command does.
template <typename T>
class GaugeButton : public platform::SingletonComponent<T> {
public:
    // The button's own layers, kept across frames.
    platform::Ref<platform::Image> fillImage;
    platform::Ref<platform::UiShine> shiny;
    // The halo behind the button while it is the selected one; hidden otherwise.
    platform::Ref<platform::Image> glow;

    // The gauge tweens from where it is to value / 100 in 1 s.
    void UpdateGage(int value) { TweenGauge(fillImage, value); }
    void ActivateEffect() { SetShine(shiny, true); }
    void InactivateEffect() { SetShine(shiny, false); }
    void ShowSelectGlow() { SetSelectGlow(glow, glowPulse, true); }
    void HideSelectGlow() { SetSelectGlow(glow, glowPulse, false); }

protected:
    void TakeShine() {
        TakeShineOf(fillImage, shiny);
        InactivateEffect();
    }
    platform::Button* Btn() const { return ButtonOf(*this); }
    void OnSingletonDestroy() override { RemoveListeners(Btn()); }

private:
    platform::Tween glowPulse;
};

class FeedBtn : public GaugeButton<FeedBtn> {
public:
    // The carrot the rabbit eats, handed to the feeding command on each tap.
    platform::Template foodTemplate;
    void TapFeedBtn();

protected:
    void OnFirstRun() override;
};

class TouchBtn : public GaugeButton<TouchBtn> {
public:
    void Tap();

protected:
    void OnFirstRun() override;
};

class CleanBtn : public platform::SingletonComponent<CleanBtn> {
public:
    void Tap();

protected:
    void OnFirstRun() override;
    void OnSingletonDestroy() override;
};

}  // namespace quill
