// Selectable: the base of widgets that can be switched off and tint a target image by their state.
#pragma once

#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace quill::platform {

class Image;

// The target image (default: the Image on the same object) is tinted each frame: disabled while the
// widget or a panel group above it is not interactable, pressed while the press it took is held over it,
// normal otherwise. The tint multiplies the image's own colour.
class Selectable : public Component {
public:
    struct ColorBlock {
        Color normalColor = Color::White();
        Color pressedColor = Color::Hex(0xC8C8C8);
        Color disabledColor = Color::Hex(0xC8C8C8, 0.5f);
    };
    enum class State { Normal, Pressed, Disabled };

    bool interactable = true;
    Image* targetGraphic = nullptr;  // must stay alive as long as this widget (a child, usually)
    ColorBlock colors;

    // The widget's own flag and every panel group above it.
    bool IsInteractable() const;
    State CurrentState() const;
    Image* TargetGraphic() const;
    // Applies the tint of the current state now (it is applied each frame anyway).
    void RefreshTint();

protected:
    void OnEnable() override { RefreshTint(); }
    void OnFrame() override { RefreshTint(); }
};

}  // namespace quill::platform
