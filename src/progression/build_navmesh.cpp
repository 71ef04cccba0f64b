// Rebuilding the navigation surface.
#include "progression/build_navmesh.h"

#include "platform/log/log.h"
#include "platform/nav/nav_surface.h"
#include "platform/scene/object.h"

namespace quill {

// Looks up the surface on its own object at each call and rebakes it; without one it logs an error
// and leaves everything unchanged.
void BuildNavmesh::Bake() {
    auto* surface = GetObject().GetComponent<platform::NavSurface>();
    if (!surface) {
        platform::log::Error("BuildNavmesh: {} has no navigation surface", GetObject().Name());
        return;
    }
    surface->Bake();
}

}  // namespace quill
