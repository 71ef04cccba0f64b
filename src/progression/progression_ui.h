// The screen pieces progression's screens share: the read-only level gauge.
#pragma once

#include <glm/vec2.hpp>

namespace quill::platform {
class Object;
class Slider;
}  // namespace quill::platform

namespace quill {

struct UiBuilder;

// A gauge named "slider" anchored at `anchor` of `parent`: the sunken track and its leaf fill driven by the
// slider. It only shows a value; nothing drags it.
platform::Slider* BuildLevelGauge(UiBuilder& ui, platform::Object* parent, glm::vec2 anchor,
                                  glm::vec2 position, glm::vec2 size);

}  // namespace quill
