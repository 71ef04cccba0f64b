// Assembling the gift event: the boxes before the rabbit's home, their camera, the burst, the gift button
// and its advert dialog.
#pragma once

namespace quill {

class SceneAssembly;

void AssembleGiftEvent(SceneAssembly& assembly);

}  // namespace quill
