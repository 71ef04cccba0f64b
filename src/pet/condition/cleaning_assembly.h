// What the dust adds to the garden: the three heaps, tied to the clean button, and the cleaning panel.
#pragma once

namespace quill {

class SceneAssembly;

// "Dusts" with its heaps "dustFirst", "dustSecond" and "dustThird"; attaches to the "CleanBtn" of the
// garden screen; "CleaningEvent" with its panel and "cleaningBtn".
void AssembleCleaning(SceneAssembly& assembly);

}  // namespace quill
