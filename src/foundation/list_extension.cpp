// Random picks from lists.
#include "foundation/list_extension.h"

#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/scene/world.h"

namespace quill {

// Draws from the current world's generator. Size 0 returns before the draw, so it needs no world.
size_t ListExtension::RandomIndex(size_t size) {
    if (size == 0) {
        platform::log::Error("List is empty");
        return 0;
    }
    return static_cast<size_t>(platform::World::Current()->Rng().Range(0, static_cast<int>(size)));
}

}  // namespace quill
