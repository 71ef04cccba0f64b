// Finding widgets for automation: where a named UI object is on screen, and focusing an input field.
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace quill::platform {

class World;

// The window-pixel centre of the first active object named `name`, in tree order, that is under an
// active canvas and whose centre is on the window and inside its clip (a scroll view's viewport), or, for
// an object outside the UI, whose enabled collider's centre the main camera sees on the window.
std::optional<glm::vec2> LocateUiObject(World& world, const std::string& name);

// True when an input field has the focus, after focusing the first active, interactable one in tree order
// if none had it.
bool FocusFirstInputField(World& world);

}  // namespace quill::platform
