// The collection screens' part of the garden: the collection and music buttons, and the templates of the
// dialogs they open.
#pragma once

namespace quill::platform {
class SceneManager;
struct Template;
}  // namespace quill::platform

namespace quill {

class SceneAssembly;

// Bow ties, rings and flight objects.
platform::Template CollectionDialogTemplate(platform::SceneManager& scenes);
// Songs and nature sounds.
platform::Template MusicDialogTemplate(platform::SceneManager& scenes);

void AssembleCollection(SceneAssembly& assembly);

}  // namespace quill
