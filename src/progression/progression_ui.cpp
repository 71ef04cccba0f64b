// Building the level gauge.
#include "progression/progression_ui.h"

#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace quill {

// Builds a gauge from two sliced pictures, a track and a fill inside it, and puts a
// non-interactive slider on the track to drive the fill. The track comes first because it is the
// parent of the fill and carries the slider.
platform::Slider* BuildLevelGauge(UiBuilder& ui, platform::Object* parent, glm::vec2 anchor,
                                  glm::vec2 position, glm::vec2 size) {
    platform::Object* track = ui.Node("slider", parent, anchor, position, size);
    const glm::vec4 ends{UiStyle::GaugeSlice, 0, UiStyle::GaugeSlice, 0};
    ui.Sliced(track, "GaugeBar", ends, UiStyle::Sand, size.y / 2)->raycastTarget = false;
    platform::Object* fill = ui.scenes.CreateObject("Fill", track);
    auto* fillRect = fill->AddComponent<platform::RectTransform>();
    // With both x anchors at 0 and no extra size, the fill starts with zero width and the track's
    // full height: an empty gauge until the slider drives it.
    fillRect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    fillRect->sizeDelta = {0.0f, 0.0f};
    fillRect->pivot = {0.0f, 0.5f};
    ui.Sliced(fill, "GaugeBarFill", ends, UiStyle::Leaf, size.y / 2)->raycastTarget = false;
    auto* slider = track->AddComponent<platform::Slider>();
    slider->fillRect = fill;
    slider->interactable = false;
    return slider;
}

}  // namespace quill
