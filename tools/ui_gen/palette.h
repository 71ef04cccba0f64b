// Palette: the game's colours as 0xRRGGBB, shared by every generated picture.
#pragma once

#include <cstdint>

namespace quill::ui_gen {

// Keep in step with UiStyle (src/garden_ui/ui_style.h) and assets/ui/STYLE.md.
struct Palette {
    // Surfaces
    static constexpr uint32_t Cream = 0xFFF6E9;       // panels, round button faces
    static constexpr uint32_t CreamLight = 0xFFFCF6;  // top of surface gradients, highlights on cream
    static constexpr uint32_t CreamShade = 0xF3E2CC;  // rims and lips of cream surfaces
    static constexpr uint32_t Sand = 0xE6C9A6;        // strokes on cream, empty gauge track
    static constexpr uint32_t Field = 0xFFFFFF;       // input fields
    // Accents
    static constexpr uint32_t Coral = 0xF5866E;       // primary buttons, header bar, back button
    static constexpr uint32_t CoralLight = 0xFFA48C;  // top of coral gradients
    static constexpr uint32_t CoralDeep = 0xD8634F;   // coral lips and outlines
    static constexpr uint32_t Peach = 0xFFCFAE;       // soft accents, badges
    static constexpr uint32_t PeachDeep = 0xF0A883;   // badge rims
    static constexpr uint32_t Leaf = 0x8CC66E;        // secondary buttons, gauge fill, carrot leaves
    static constexpr uint32_t LeafLight = 0xA9D98A;   // top of leaf gradients
    static constexpr uint32_t LeafDeep = 0x5F9E4C;    // leaf lips and outlines
    static constexpr uint32_t Butter = 0xFFD56B;      // stars, sparkles, broom head
    static constexpr uint32_t ButterDeep = 0xE4A53A;  // butter outlines
    static constexpr uint32_t Rose = 0xF7798F;        // hearts
    static constexpr uint32_t RoseDeep = 0xD4546E;    // heart outlines
    static constexpr uint32_t Sky = 0x8DCBEA;         // notes, cool accent
    static constexpr uint32_t SkyDeep = 0x5898C4;     // note outlines
    static constexpr uint32_t Carrot = 0xFA9A45;      // carrot body
    static constexpr uint32_t CarrotDeep = 0xD9702C;  // carrot outline and grooves
    static constexpr uint32_t Skin = 0xFFDCC4;        // hands
    static constexpr uint32_t SkinDeep = 0xCF8E6C;    // hand outlines
    static constexpr uint32_t Wood = 0xC98B5E;        // broom handle
    static constexpr uint32_t WoodDeep = 0x966041;    // broom handle outline
    // Text and shadow
    static constexpr uint32_t Cocoa = 0x5A3A2E;      // text, dark icon details, shadow colour
    static constexpr uint32_t CocoaSoft = 0x8C6A58;  // secondary text, hints
    static constexpr float ShadowAlpha = 0.26f;      // Cocoa at this alpha for drop shadows
};

}  // namespace quill::ui_gen
