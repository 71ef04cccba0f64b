// SkyBackController: the sky behind the three-match board, faded from day to twilight to night.
#pragma once

#include <cstdint>

#include "platform/enum/enum_names.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"

namespace quill::platform {
class SpriteRenderer;
}

namespace quill {

// The three images are stacked with the daytime one in front and the night one at the back: a stage
// change fades the front-most visible one out; the night image is never touched. They are sprites in the
// world behind what the camera frames, since the screen's UI layer draws over every camera.
class SkyBackController : public platform::SingletonComponent<SkyBackController> {
public:
    enum class Stage : int32_t { Daytime = 0, Twilight = 1, Night = 2 };
    static constexpr float FadeSeconds = 1.0f;

    platform::Ref<platform::SpriteRenderer> daytimeImage;
    platform::Ref<platform::SpriteRenderer> twilightImage;
    platform::Ref<platform::SpriteRenderer> nightImage;
    Stage currentStage = Stage::Daytime;

    // Nothing when already at `stage`.
    void ChangeStage(Stage stage);
    // Day and twilight fully opaque at once; the stage is left as it is.
    void Reset();

    static float Alpha(const platform::SpriteRenderer* image);

protected:
    void OnFirstRun() override { currentStage = Stage::Daytime; }
};

inline constexpr auto SkyStageNames =
    platform::MakeEnumNames<SkyBackController::Stage>("Daytime", "Twilight", "Night");
constexpr const auto& NamesOf(SkyBackController::Stage) {
    return SkyStageNames;
}

}  // namespace quill
