// The garden's screen: header, button bar, command layer, growth notice, page layer and tap sparkle.
#pragma once

namespace quill::platform {
class Object;
class SceneManager;
}  // namespace quill::platform

namespace quill {

void BuildGardenScreen(platform::SceneManager& scenes);

}  // namespace quill
