// What the carrot field adds to the garden: the spots, the field items' templates and the sparkle.
#pragma once

namespace quill {

class SceneAssembly;

// "ItemMushroomController", whose children "ItemPosition_N" are the spots, wired to the camera's taps.
void AssembleCarrotField(SceneAssembly& assembly);

}  // namespace quill
