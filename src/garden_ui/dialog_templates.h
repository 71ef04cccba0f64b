// The shared dialogs' templates: the reward dialog and the error dialog, in the game's style.
#pragma once

#include "platform/scene/template.h"

namespace quill::platform {
class SceneManager;
}  // namespace quill::platform

namespace quill {

// ItemDialog: "dialog", shown after the delay, holds the dimmed screen and the panel with the picture, the
// title and the close button "closeBtn"; until then the screen only takes taps.
platform::Template ItemDialogTemplate(platform::SceneManager& scenes);
// ErrorDialog: a panel with the advert failure's message and its close button "closeBtn".
platform::Template ErrorDialogTemplate(platform::SceneManager& scenes);

}  // namespace quill
