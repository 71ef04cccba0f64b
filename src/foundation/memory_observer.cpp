// Low-memory handling.
#include "foundation/memory_observer.h"

#include "platform/scene/world.h"

namespace quill {

// Does nothing until OnFirstRun has set registered_.
void MemoryObserver::OnLowMemory() {
    if (registered_) GetWorld().UnloadUnusedAssets();
}

}  // namespace quill
