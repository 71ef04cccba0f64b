// What the dust adds to the garden: the three heaps, tied to the clean button.
#pragma once

namespace quill {

class SceneAssembly;

// "Dusts" with its heaps "dustFirst", "dustSecond" and "dustThird"; attaches to the "CleanBtn" of the
// garden screen.
void AssembleCleaning(SceneAssembly& assembly);

}  // namespace quill
