// The game's palette and sizes for screens (one soft, rounded style everywhere).
#pragma once

#include "platform/render/color.h"

namespace quill::ui_style {

using platform::Color;

inline constexpr Color Cream = Color::Hex(0xfff6e8);
inline constexpr Color TextBrown = Color::Hex(0x5a3e2f);
inline constexpr Color TextSoft = Color::Hex(0x8a6a58);
inline constexpr Color Coral = Color::Hex(0xf08a7e);
inline constexpr Color Carrot = Color::Hex(0xf5a046);
inline constexpr Color Leaf = Color::Hex(0x7cbf6a);

inline constexpr float RoundButtonSize = 230.0f;

}  // namespace quill::ui_style
