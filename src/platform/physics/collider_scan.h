// Internal to the physics queries: visits the colliders of the live world that a layer mask can hit.
#pragma once

#include <cstdint>

#include "platform/physics/layer_mask.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill::platform::physics_detail {

// Visits, in tree order, each enabled collider of type T on an active object whose layer is in the mask.
template <typename T, typename Visit>
void ForEachQueryable(uint32_t layerMask, Visit&& visit) {
    World* world = World::Current();
    if (!world || layerMask == LayerMask::Nothing) return;
    world->Scenes().ForEachObject(
        [&](Object& o) {
            if (!LayerMask::Contains(layerMask, o.Layer())) return;
            for (const auto& c : o.Components()) {
                if (c->IsDestroyed() || !c->Enabled()) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) visit(*t);
            }
        },
        /*includeInactive=*/false);
}

}  // namespace quill::platform::physics_detail
