// The garden's butterflies and birds under their FlightObjectManager.
#pragma once

namespace quill {

class SceneAssembly;

void AssembleFlightObjects(SceneAssembly& assembly);

}  // namespace quill
