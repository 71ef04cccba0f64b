// RectMask: clips the drawing and hit testing of an object's descendants to its rect.
#pragma once

#include "platform/scene/component.h"

namespace quill::platform {

// The clip is axis-aligned in window pixels (the bounds of the rect). A ScrollView clips to its viewport
// without one.
class RectMask : public Component {};

}  // namespace quill::platform
