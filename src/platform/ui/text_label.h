// TextLabel: one UTF-8 text laid out in its rect.
#pragma once

#include <string>

#include "platform/render/color.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_draw_list.h"

namespace quill::platform {

// Text wraps to the rect's width. Labels are not hit-testing targets unless raycastTarget is set, so a
// label on a button never hides the button from the pointer.
class TextLabel : public Component {
public:
    std::string text;
    float fontSize = 40.0f;  // canvas units
    Color color = Color::Black();
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
    bool raycastTarget = false;

    void SetText(std::string t) { text = std::move(t); }
    const std::string& Text() const { return text; }
    void SetColor(const Color& c) { color = c; }
    void SetAlpha(float alpha) { color.a = alpha; }
};

}  // namespace quill::platform
