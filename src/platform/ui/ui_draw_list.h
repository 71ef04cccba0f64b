// What the UI asks the renderer to draw this frame: images and texts in canvas order, in window pixels.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/color.h"
#include "platform/render/texture.h"

namespace quill::platform {

class World;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class TextAlign { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, MiddleRight, LowerCenter };

struct UiImageItem {
    glm::vec2 min{0.0f}, max{0.0f};  // window pixels, top-left origin
    Color color;                     // tint, alpha already multiplied by every panel group above
    std::shared_ptr<Sprite> sprite;  // nullptr: a plain colour rectangle
    float cornerRadius = 0.0f;       // pixels; rounded rectangles without a sprite
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;     // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 top
    bool clockwise = true;  // radial fill direction
    glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // min x, min y, max x, max y (scroll views)
    float rotation = 0.0f;        // radians, counter-clockwise on screen, about the centre of min..max
    std::optional<glm::vec4> uv;  // a part of the sprite (u0, v0, u1, v1) instead of all of it (nine-slice)
    // When set, the item shows only where this sprite, laid over maskMin..maskMax, is opaque, and the fill
    // above is measured across that rectangle: a shine keeps to the shape of the image it crosses.
    std::shared_ptr<Sprite> mask;
    glm::vec2 maskMin{0.0f}, maskMax{0.0f};
    bool operator==(const UiImageItem&) const = default;
};

struct UiTextItem {
    glm::vec2 min{0.0f}, max{0.0f};
    std::string text;        // UTF-8
    float fontSize = 32.0f;  // pixels
    Color color = Color::Black();
    TextAlign align = TextAlign::MiddleCenter;
    bool bold = false;
    glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};
    float rotation = 0.0f;  // radians, counter-clockwise on screen, about the centre of min..max
    bool operator==(const UiTextItem&) const = default;
};

struct UiDrawItem {
    enum class Kind { Image, Text } kind;
    UiImageItem image;
    UiTextItem text;
    bool operator==(const UiDrawItem&) const = default;
};

struct UiDrawList {
    std::vector<UiDrawItem> items;
    void Add(UiImageItem image) { items.push_back({UiDrawItem::Kind::Image, std::move(image), {}}); }
    void Add(UiTextItem text) { items.push_back({UiDrawItem::Kind::Text, {}, std::move(text)}); }
    void Clear() { items.clear(); }
    bool operator==(const UiDrawList&) const = default;
};

// Measures texts for layout; the renderer's font provides it, headless runs use an estimate.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual glm::vec2 Measure(const std::string& utf8, float fontSize, bool bold) const = 0;
};

// Appends what the world's canvases show: canvases in sorting order, each tree parent first, inactive
// objects skipped, alphas multiplied by the panel groups above. Per object: its Image, the image's shine,
// its TextLabel, an input field's caret. Layouts are applied first. `measurer` may be null (an estimate
// is used).
void BuildUiDrawList(World& world, UiDrawList& list, const TextMeasurer* measurer);

}  // namespace quill::platform
