// Image: a sprite or plain (optionally rounded) rectangle filling its rect, with fill modes.
#pragma once

#include <glm/vec4.hpp>

#include <algorithm>
#include <memory>

#include "platform/render/color.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_draw_list.h"

namespace quill::platform {

// fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 top (clockwise or not).
// An image is a hit-testing target while raycastTarget is on, whatever its alpha.
class Image : public Component {
public:
    std::shared_ptr<Sprite> sprite;  // nullptr: a plain colour rectangle
    Color color = Color::White();
    bool raycastTarget = true;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float cornerRadius = 0.0f;  // canvas units; plain rectangles only
    // Nine-slice: borders in sprite pixels (left, top, right, bottom) keep their size while the middle
    // stretches, so one rounded picture serves panels of any size. A sprite pixel is one canvas unit.
    glm::vec4 sliceBorder{0.0f};

    void SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }
    float FillAmount() const { return fillAmount; }
    void SetColor(const Color& c) { color = c; }
    void SetAlpha(float alpha) { color.a = alpha; }
    float Alpha() const { return color.a; }

    // Multiplied into the colour when drawn: the state tint of the button, toggle, ... that targets it.
    const Color& StateTint() const { return stateTint_; }
    void SetStateTint(const Color& tint) { stateTint_ = tint; }
    Color DrawColor() const { return color * stateTint_; }

private:
    Color stateTint_ = Color::White();
};

}  // namespace quill::platform
