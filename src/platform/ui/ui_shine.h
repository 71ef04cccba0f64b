// UiShine: a soft diagonal highlight that sweeps across the Image on its object, on a loop.
#pragma once

#include <memory>
#include <optional>

#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace quill::platform {

struct Sprite;

// Each cycle the band crosses the image's rect, left to right, in `duration` seconds, then rests for
// `interval` seconds. It is drawn right after the image, clipped to the image's rect. Unscaled time, so it
// keeps shining while the game is paused.
class UiShine : public Component {
public:
    float duration = 0.6f;
    float interval = 1.8f;
    float bandWidth = 0.35f;  // of the image's width
    Color color = Color::White().WithAlpha(0.6f);
    bool playing = true;

    // 0..1 across the image while the band is crossing it; nullopt while resting or stopped.
    std::optional<float> SweepProgress() const;
    void Restart() { time_ = 0.0; }

    // The band sprite: white, alpha a soft stripe leaning like "/". Shared by the shines alive at the
    // same time; made again once they are all gone (a new renderer then uploads it afresh).
    const std::shared_ptr<Sprite>& Band();
    static std::shared_ptr<Sprite> BandSprite();

protected:
    void OnFrame() override;

private:
    double time_ = 0.0;
    std::shared_ptr<Sprite> band_;
};

}  // namespace quill::platform
