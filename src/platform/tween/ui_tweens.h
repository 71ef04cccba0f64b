// Tween shortcuts for widgets: panel and image fades, fill amounts, slider values, anchored moves.
#pragma once

#include <glm/vec2.hpp>

#include "platform/tween/tween.h"

namespace quill::platform {

class Image;
class PanelGroup;
class RectTransform;
class Slider;
class TextLabel;

Tween DoFade(PanelGroup& panel, float to, float duration);
Tween DoFade(Image& image, float to, float duration);
Tween DoFade(TextLabel& label, float to, float duration);
Tween DoFillAmount(Image& image, float to, float duration);
Tween DoValue(Slider& slider, float to, float duration);
Tween DoAnchorPos(RectTransform& rect, glm::vec2 to, float duration);

}  // namespace quill::platform
