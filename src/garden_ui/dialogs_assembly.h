// What the shared dialogs add to a scene: the dialog templates, the spinner, the puzzle's dialog layer, the
// cover of a scene just entered and the three-match sky.
#pragma once

namespace quill {

class SceneAssembly;

// Registers the "ItemDialog" and "ErrorDialog" templates and builds "SpinnerCanvas" with its
// "forceCancelBtn". Every scene that asks for adverts or hands out rewards lists it.
void AssembleSharedDialogs(SceneAssembly& assembly);

// "DialogCanvas", the layer the puzzle's reward dialog opens under.
void AssembleDialogCanvas(SceneAssembly& assembly);

// "SceneChangeLoading", the cover that fades away once the scene has started.
void AssembleSceneChangeLoading(SceneAssembly& assembly);

// "SkyBack": the day, twilight and night pictures behind the three-match board.
void AssembleSkyBack(SceneAssembly& assembly);

}  // namespace quill
