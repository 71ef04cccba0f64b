// SkyBackController: the three-match scene's sky, from day through twilight to night.
#pragma once

#include <cstdint>

#include "platform/scene/singleton_component.h"
#include "platform/tween/tween.h"

namespace quill::platform {
class Image;
}  // namespace quill::platform

namespace quill {

// The three images are stacked day in front, twilight behind it, night at the back: a stage change fades the
// front-most visible one away; night is never touched.
class SkyBackController : public platform::SingletonComponent<SkyBackController> {
public:
    enum class Stage : int32_t { Daytime = 0, Twilight = 1, Night = 2 };
    static constexpr float FadeDuration = 1.0f;

    platform::Image* daytimeImage = nullptr;
    platform::Image* twilightImage = nullptr;
    platform::Image* nightImage = nullptr;
    Stage currentStage = Stage::Daytime;

    void ChangeStage(Stage stage);
    // Day and twilight back in front at once; the stage is left as it is.
    void Reset();

protected:
    void OnFirstRun() override { currentStage = Stage::Daytime; }

private:
    // The running fade, so a reset is not undone by it.
    platform::Tween fade_;
};

}  // namespace quill
