// Building the garden's screen pieces.
#include "garden_ui/ui_builder.h"

#include <cmath>

#include "garden_ui/localized_text.h"
#include "garden_ui/ui_style.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_shine.h"

namespace quill {

using platform::Color;
using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::TextLabel;

Object* UiBuilder::Node(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size) {
    Object* o = scenes.CreateObject(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    // Both anchors are the same point, so sizeDelta is the node's own size rather than a
    // difference from its parent's.
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return o;
}

Object* UiBuilder::CanvasRoot(const std::string& name, int order) {
    Object* o = scenes.CreateObject(name);
    o->AddComponent<platform::Canvas>()->sortingOrder = order;
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

Image* UiBuilder::Picture(Object* o, const char* sprite, Color color, float cornerRadius) {
    auto* image = o->AddComponent<Image>();
    // A null `sprite` asks for the plain shape outright; a picture that cannot be loaded ends up
    // in the same fallback.
    image->sprite =
        sprite ? scenes.GetWorld().GetResources().LoadSprite(std::string("Images/") + sprite) : nullptr;
    // A loaded picture is shown in its own colours, so `color` counts only for the fallback. A
    // caller that wants a tinted picture must set the colour again after this call, as
    // BuildRoundGaugeButton does.
    image->color = image->sprite ? Color::White() : color;
    image->cornerRadius = image->sprite ? 0.0f : cornerRadius;
    return image;
}

Image* UiBuilder::Sliced(Object* o, const char* sprite, glm::vec4 border, Color fallback,
                         float cornerRadius) {
    Image* image = Picture(o, sprite, fallback, cornerRadius);
    // The border is measured in the picture's pixels, so the plain shape goes without it and keeps
    // the corner radius Picture gave it.
    if (image->sprite) image->sliceBorder = border;
    return image;
}

TextLabel* UiBuilder::Label(Object* o, float size, Color color, platform::TextAlign align, bool bold) {
    auto* label = o->AddComponent<TextLabel>();
    label->fontSize = size;
    label->color = color;
    label->alignment = align;
    label->bold = bold;
    return label;
}

Image* BuildDimmer(UiBuilder& ui, Object& o) {
    // The rect transform is added here, so `o` should not have one yet, unlike the objects Node
    // and CanvasRoot return.
    o.AddComponent<RectTransform>()->Stretch();
    return ui.Picture(&o, nullptr, UiStyle::Dim, 0);
}

platform::Button* BuildPillButton(UiBuilder& ui, const std::string& name, Object* parent,
                                  const PillButtonSpec& spec) {
    Object* o = ui.Node(name, parent, spec.anchor, spec.position, spec.size);
    // Borders of 72 on two sides and 0 on the others keep the rounded ends in shape while the
    // middle stretches. The fallback's radius is half the height, 65 for the default 130, which
    // makes it a pill too.
    ui.Sliced(o, spec.green ? "ButtonGreen" : "Button", {UiStyle::ButtonSlice, 0, UiStyle::ButtonSlice, 0},
              spec.green ? UiStyle::Leaf : UiStyle::Coral, spec.size.y * 0.5f);
    auto* button = o->AddComponent<platform::Button>();
    // The picture stretches only sideways, so its face's raise above the centre scales with the height;
    // whole units keep the label on the same pixels as the button.
    const float raise = std::round(UiStyle::ButtonFaceRaise * spec.size.y / UiStyle::ButtonHeight);
    // For the default 420 x 130 button the raise is round(8 * 130 / 128) = round(8.125) = 8, and
    // the label's rect is 400 x 110.
    Object* label = ui.Node("Label", o, {0.5f, 0.5f}, {0, raise}, spec.size - glm::vec2(20.0f));
    TextLabel* text = ui.Label(label, spec.textSize, Color::White(), platform::TextAlign::MiddleCenter, true);
    // A key wins over plain text, and the text is then left to LocalizedText. A spec with neither
    // gives a blank label.
    if (spec.label.key) {
        label->AddComponent<LocalizedText>()->key = spec.label.key;
    } else {
        text->text = spec.label.text;
    }
    return button;
}

RoundGaugeParts BuildRoundGaugeButton(UiBuilder& ui, const std::string& name, Object* parent,
                                      glm::vec2 position, const char* icon, Color accent) {
    // Everything below scales from this one size: with 208 the glow is 312 across and the icon
    // about 129.
    const float d = UiStyle::RoundButtonSize;
    Object* o = ui.Node(name, parent, {0.5f, 0.0f}, position, {d, d});
    // Drawn in order: the glow of a selected button, the face (its picture holds the empty gauge's faint
    // track around it), the gauge ring over that track, the icon.
    const float g = d * UiStyle::RoundButtonGlowScale;
    Object* glowObject = ui.Node("glow", o, {0.5f, 0.5f}, {0, 0}, {g, g});
    Image* glow = ui.Picture(glowObject, "RoundButtonGlow", UiStyle::Butter, g * 0.5f);
    // Picture turns a loaded sprite white, so the tint has to be set again here; the ring needs
    // the same below.
    glow->color = UiStyle::Butter;
    // The glow reaches 52 units past the button on each side, and must not catch taps there or
    // over the face when it is shown.
    glow->raycastTarget = false;
    glowObject->SetActive(false);
    Object* faceObject = ui.Node("Face", o, {0.5f, 0.5f}, {0, 0}, {d, d});
    Image* face = ui.Picture(faceObject, "RoundButton", UiStyle::Cream, d * 0.5f);
    Object* ring = ui.Node("fillImage", o, {0.5f, 0.5f}, {0, 0}, {d, d});
    Image* fill = ui.Picture(ring, "RoundButtonRing", accent, d * 0.5f);
    // The accent tints the ring whether its picture was found or not.
    fill->color = accent;
    fill->fillMethod = platform::FillMethod::Radial360;
    fill->raycastTarget = false;
    ring->AddComponent<platform::UiShine>();
    auto* button = o->AddComponent<platform::Button>();
    // The button's own object carries no image, so the state tints are pointed at the face child.
    button->targetGraphic = face;
    // The bar takes no taps while a command runs: the chosen button shows it by its size and glow, so
    // neither face turns into a see-through grey.
    button->colors.disabledColor = Color::White();
    Object* iconObject = ui.Node("Icon", o, {0.5f, 0.5f}, {0, 6}, {d * 0.62f, d * 0.62f});
    // The icon lies over the face, so it lets taps through. Its accent colour shows only if the
    // picture is missing.
    ui.Picture(iconObject, icon, accent, d * 0.2f)->raycastTarget = false;
    // The order must match the fields of RoundGaugeParts: `fill` and `glow` have the same type, so
    // swapping them would still compile.
    return {o, button, fill, glow};
}

platform::Button* BuildRoundIconButton(UiBuilder& ui, const std::string& name, Object* parent,
                                       glm::vec2 anchor, glm::vec2 position, float diameter, const char* icon,
                                       Color color) {
    Object* o = ui.Node(name, parent, anchor, position, {diameter, diameter});
    // The picture sits on the button's own object, with no separate face or icon child; half the
    // diameter as radius makes the fallback a circle.
    ui.Picture(o, icon, color, diameter * 0.5f);
    return o->AddComponent<platform::Button>();
}

platform::Button* BuildRoundFaceButton(UiBuilder& ui, const std::string& name, Object* parent,
                                       glm::vec2 anchor, glm::vec2 position, float diameter,
                                       const char* icon) {
    Object* o = ui.Node(name, parent, anchor, position, {diameter, diameter});
    Image* face = ui.Picture(o, "RoundButton", UiStyle::Cream, diameter * 0.5f);
    auto* button = o->AddComponent<platform::Button>();
    button->targetGraphic = face;
    // Offset and size follow the diameter: at 144 the icon is 86.4 across and sits 4.32 above the
    // centre.
    Object* iconObject = ui.Node("Icon", o, {0.5f, 0.5f}, {0, diameter * 0.03f}, glm::vec2(diameter * 0.6f));
    // With the icon out of the way of taps, the face beneath receives them across the whole
    // button.
    ui.Picture(iconObject, icon, UiStyle::Coral, diameter * 0.2f)->raycastTarget = false;
    return button;
}

}  // namespace quill
