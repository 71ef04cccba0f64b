// DebugMode: the development read-out (frame rate, memory, the pet scheduler's state, a running log) and the
// advert-consent reset; its flag lets the rules that consult DebugFlags bend.
#pragma once

#include <string>

#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"

namespace quill::platform {
class Button;
class TextLabel;
}  // namespace quill::platform

namespace quill {

class DebugMode : public platform::SingletonComponent<DebugMode> {
public:
    static constexpr double FrameRateIntervalSeconds = 0.5;

    bool IsDebugMode = false;
    platform::Ref<platform::TextLabel> brainLogText;
    platform::Ref<platform::TextLabel> conditionText;  // not used
    platform::Ref<platform::TextLabel> scriptLogText;
    platform::Ref<platform::TextLabel> frameRateText;
    platform::Ref<platform::TextLabel> memoryText;
    platform::Ref<platform::Button> resetConsentBun;
    int frameCount = 0;
    float prevTime = 0.0f;

    void TapResetConsent();
    void UpdateBrainDebugText(const std::string& text);
    // A line break, then `text`; the log is never cleared. Its label shows the newest lines that fit.
    void AddScriptLogText(const std::string& text);
    const std::string& ScriptLog() const { return scriptLog_; }
    static constexpr int ScriptLogLinesShown = 6;

    // "{0}fps" of frames over seconds, rounded to the nearest whole number, halves to even.
    static std::string FrameRateText(int frames, double seconds);

protected:
    void OnSingletonCreate() override;
    void OnFirstRun() override;
    void OnFrame() override;

private:
    std::string scriptLog_;
};

}  // namespace quill
