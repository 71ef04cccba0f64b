// UiStyle: the game's palette, radii and text sizes for screens (1080 x 1920 canvas units).
#pragma once

#include "platform/render/color.h"

namespace quill {

// The same values the UI pictures are drawn with; assets/ui/STYLE.md says what each is for.
struct UiStyle {
    using Color = platform::Color;

    // Surfaces
    static constexpr Color Cream = Color::Hex(0xFFF6E9);
    static constexpr Color CreamLight = Color::Hex(0xFFFCF6);
    static constexpr Color CreamShade = Color::Hex(0xF3E2CC);
    static constexpr Color Sand = Color::Hex(0xE6C9A6);
    static constexpr Color Field = Color::Hex(0xFFFFFF);
    // Accents
    static constexpr Color Coral = Color::Hex(0xF5866E);
    static constexpr Color CoralLight = Color::Hex(0xFFA48C);
    static constexpr Color CoralDeep = Color::Hex(0xD8634F);
    static constexpr Color Peach = Color::Hex(0xFFCFAE);
    static constexpr Color PeachDeep = Color::Hex(0xF0A883);
    static constexpr Color Leaf = Color::Hex(0x8CC66E);
    static constexpr Color LeafLight = Color::Hex(0xA9D98A);
    static constexpr Color LeafDeep = Color::Hex(0x5F9E4C);
    static constexpr Color Butter = Color::Hex(0xFFD56B);
    static constexpr Color ButterDeep = Color::Hex(0xE4A53A);
    static constexpr Color Rose = Color::Hex(0xF7798F);
    static constexpr Color RoseDeep = Color::Hex(0xD4546E);
    static constexpr Color Sky = Color::Hex(0x8DCBEA);
    static constexpr Color SkyDeep = Color::Hex(0x5898C4);
    // Text, shadows and dimming
    static constexpr Color Cocoa = Color::Hex(0x5A3A2E);
    static constexpr Color CocoaSoft = Color::Hex(0x8C6A58);
    static constexpr Color TextOnAccent = Color::Hex(0xFFFCF6);
    static constexpr Color Shadow = Color::Hex(0x5A3A2E, 0.26f);
    static constexpr Color Dim = Color::Hex(0x5A3A2E, 0.45f);  // behind dialogs
    // Button state tints (multiplied into the picture)
    static constexpr Color Pressed = Color::Hex(0xE8DCD2);
    static constexpr Color Disabled = Color::Hex(0xFFFFFF, 0.5f);

    // Corner radii for plain rounded rectangles drawn by code
    static constexpr float RadiusSmall = 16.0f;
    static constexpr float RadiusMedium = 32.0f;
    static constexpr float RadiusLarge = 48.0f;
    // Nine-slice borders of the pictures, in their pixels: Panel on all four sides, the others left and right
    static constexpr float PanelSlice = 80.0f;
    static constexpr float ButtonSlice = 72.0f;
    static constexpr float PanelHeaderSlice = 72.0f;
    static constexpr float InputFieldSlice = 64.0f;
    static constexpr float GaugeSlice = 36.0f;
    // Space between a panel's edge picture and its content
    static constexpr float PanelPadding = 56.0f;
    // The Panel picture's cream face lies this far inside its rect; the margin holds the drop shadow.
    static constexpr float PanelFaceInset = 24.0f;

    // Text sizes (M PLUS 1)
    static constexpr float TextTitle = 64.0f;
    static constexpr float TextHeader = 52.0f;
    static constexpr float TextButton = 48.0f;
    static constexpr float TextBody = 44.0f;
    static constexpr float TextCaption = 34.0f;
    static constexpr float TextBadge = 30.0f;

    // Sizes on the canvas
    static constexpr float RoundButtonSize = 208.0f;
    static constexpr float RoundButtonIconSize = 128.0f;
    // The RoundButtonGlow picture covers this many times the button's rect, centred on it.
    static constexpr float RoundButtonGlowScale = 1.5f;
    static constexpr float BackButtonSize = 144.0f;
    static constexpr float ButtonHeight = 128.0f;
    static constexpr float InlineIconSize = 56.0f;
    static constexpr float GiftSize = 256.0f;
    static constexpr float GaugeHeight = 48.0f;
    // The pill Button picture's face sits this far above its rect's centre (its lip and shadow hang below):
    // labels are raised by it to sit in the middle of the face.
    static constexpr float ButtonFaceRaise = 8.0f;
};

}  // namespace quill
