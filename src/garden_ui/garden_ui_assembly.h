// What the garden's screen adds: the layers HeaderCanvas, BtnCanvas, CommandCanvas, NoticeCanvas and
// PageCanvas, the opening with its dialogs, and the tap sparkle.
#pragma once

namespace quill {

class SceneAssembly;

// The header's level read-out is left to progression: the header holds an empty "levelText" label and an
// empty "LevelRow" for it.
void AssembleGardenScreen(SceneAssembly& assembly);

}  // namespace quill
