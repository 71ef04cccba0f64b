// What debug mode adds to the garden: the read-out panel and the debug buttons, only when it is on.
#pragma once

namespace quill {

class SceneAssembly;

// "DebugCanvas": the panel ("DebugMode": frame rate, memory, the scheduler's state, the running log, the
// consent reset "resetConsentBun") and the buttons "AddPointDebugBtn", "AddPuzzleDebugBtn", "GameOverBtn" and
// "ResetBtn". Nothing when debug mode is off.
void AssembleDebugMode(SceneAssembly& assembly);

}  // namespace quill
