// The walkable ground's mesh keeps its outline for the bakes.
#include "platform/nav/nav_walkable.h"

#include "platform/nav/nav_geometry.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"

namespace quill::platform {

void NavWalkable::KeepMeshOutline() const {
    const auto* renderer = GetObject().GetComponent<MeshRenderer>();
    if (renderer && renderer->mesh) KeepOutlineForNavigation(*renderer->mesh);
}

}  // namespace quill::platform
