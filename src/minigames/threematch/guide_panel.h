// GuidePanel: the round's start (tap, then a 3-2-1 countdown), the finish icon and the result dialog.
#pragma once

#include "platform/render/color.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"
#include "platform/scene/template.h"
#include "platform/tween/sequence.h"

namespace quill::platform {
class Button;
class Image;
class TextLabel;
}  // namespace quill::platform

namespace quill {

class ScoreDialog;

class GuidePanel : public platform::SingletonComponent<GuidePanel> {
public:
    static constexpr float CountdownDelay = 1.0f;
    static constexpr float CountdownStepSeconds = 0.7f;
    static constexpr float FinishPause = 1.0f;
    static constexpr float FinishScaleSeconds = 0.3f;
    static constexpr float FinishHold = 1.5f;

    platform::Ref<platform::Image> tapToStartImage;
    platform::Ref<platform::TextLabel> startCountdownText;
    platform::Ref<platform::Button> tapToStartBtn;
    platform::Ref<platform::Image> finishIconImage;
    platform::Color defaultTextColor = platform::Color::White();
    platform::Template scoreDialogTemplate;
    platform::Ref<ScoreDialog> scoreDialog;

    // Finish icon and countdown hidden, the start shown, the score and texts at zero, the sky at day.
    void Initialize();
    void TapStartBtn();
    void PlayCountDown();
    void GameStart();
    void ShowFinishMessage();
    void ShowScoreDialog();

protected:
    void OnSingletonCreate() override { Initialize(); }
    // The round's music, the analytics event, and the start button.
    void OnFirstRun() override;

private:
    // The panel's first child: shown during the countdown and the finish message.
    void ShowCover(bool shown);

    platform::Sequence countdown_;
    platform::Sequence finish_;
};

}  // namespace quill
