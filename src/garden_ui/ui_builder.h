// UiBuilder: the screen pieces every garden feature builds its buttons and panels from, in the game's style
// (nodes in the 1080 x 1920 canvas, pictures with plain fallbacks, labels, round buttons with a gauge ring).
#pragma once

#include <string>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "garden_ui/ui_style.h"
#include "platform/render/color.h"
#include "platform/scene/object.h"
#include "platform/ui/text_label.h"

namespace quill::platform {
class Button;
class Image;
class SceneManager;
}  // namespace quill::platform

namespace quill {

struct UiBuilder {
    platform::SceneManager& scenes;

    // A node with a rect transform anchored at `anchor` (both corners), placed and sized in canvas units.
    platform::Object* Node(const std::string& name, platform::Object* parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size);
    // A root canvas stretched over the screen, drawn in `order` among the canvases.
    platform::Object* CanvasRoot(const std::string& name, int order);
    // An image from the generated pictures ("Images/<sprite>"), or a plain rounded shape in `color` when
    // the picture is missing.
    platform::Image* Picture(platform::Object* o, const char* sprite, platform::Color color,
                             float cornerRadius);
    // A nine-slice picture (borders in its own pixels), or the plain rounded shape when it is missing.
    platform::Image* Sliced(platform::Object* o, const char* sprite, glm::vec4 border,
                            platform::Color fallback, float cornerRadius);
    platform::TextLabel* Label(platform::Object* o, float size, platform::Color color,
                               platform::TextAlign align, bool bold = false);
};

// Stretches `o` over its parent and fills it with the dim colour behind dialogs. It takes every tap, so
// nothing behind it reacts.
platform::Image* BuildDimmer(UiBuilder& ui, platform::Object& o);

// What a pill button says: a string-table key, or plain text for tools that are never translated.
struct ButtonLabel {
    static ButtonLabel Key(const char* key) { return {key, {}}; }
    static ButtonLabel Text(std::string text) { return {nullptr, std::move(text)}; }
    const char* key = nullptr;
    std::string text;
};

// Where a pill button sits and how it looks: the coral Button picture (or the leaf ButtonGreen) stretched
// sideways to `size`, at `position` from `anchor` of its parent, with a bold white label on its face.
struct PillButtonSpec {
    glm::vec2 anchor{0.5f, 0.0f};
    glm::vec2 position{0.0f};
    glm::vec2 size{420.0f, 130.0f};
    ButtonLabel label;
    float textSize = UiStyle::TextButton;
    bool green = false;
};

// The button's object is `name`; its label is the child "Label".
platform::Button* BuildPillButton(UiBuilder& ui, const std::string& name, platform::Object* parent,
                                  const PillButtonSpec& spec);

// The layers of a round button with a gauge ring, centred on each other so they stay concentric at any scale.
struct RoundGaugeParts {
    platform::Object* object = nullptr;
    platform::Button* button = nullptr;
    platform::Image* fill = nullptr;  // the ring, a radial fill of 0..1
    platform::Image* glow = nullptr;  // the halo of the selected button, hidden
};

// A round button of the bar's size at `position` (anchored at the bottom centre of `parent`), with its face,
// gauge ring in `accent`, icon picture and hidden glow.
RoundGaugeParts BuildRoundGaugeButton(UiBuilder& ui, const std::string& name, platform::Object* parent,
                                      glm::vec2 position, const char* icon, platform::Color accent);

// The same, carrying the gauge component T (a GaugeButton: its ring and glow are handed to it).
template <typename T>
T* AddRoundGaugeButton(UiBuilder& ui, const std::string& name, platform::Object* parent, glm::vec2 position,
                       const char* icon, platform::Color accent) {
    RoundGaugeParts parts = BuildRoundGaugeButton(ui, name, parent, position, icon, accent);
    auto* gauge = parts.object->AddComponent<T>();
    gauge->fillImage = parts.fill;
    gauge->glow = parts.glow;
    return gauge;
}

// A plain round icon button of `diameter` at `position`, anchored at `anchor` of `parent`.
platform::Button* BuildRoundIconButton(UiBuilder& ui, const std::string& name, platform::Object* parent,
                                       glm::vec2 anchor, glm::vec2 position, float diameter, const char* icon,
                                       platform::Color color);

// A round button of `diameter` at `position` (anchored at `anchor` of `parent`): the cream face of the gauge
// buttons with an icon picture on it.
platform::Button* BuildRoundFaceButton(UiBuilder& ui, const std::string& name, platform::Object* parent,
                                       glm::vec2 anchor, glm::vec2 position, float diameter,
                                       const char* icon);

}  // namespace quill
