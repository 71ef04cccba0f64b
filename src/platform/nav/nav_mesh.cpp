// Queries over every enabled surface of the live world.
#include "platform/nav/nav_mesh.h"

#include <glm/geometric.hpp>

#include "platform/nav/nav_surface.h"

namespace quill::platform {

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path, int areaMask) {
    path.ClearCorners();
    for (NavSurface* surface : NavSurface::Enabled()) {
        const NavMeshData* data = surface->Data();
        // Locate only picks the surface. The first one with mesh near `from` gives the final
        // answer: if it finds no path, later surfaces are not tried.
        if (!data || !data->Locate(from, data->Settings().queryExtents, areaMask)) continue;
        return data->CalculatePath(from, to, areaMask, path);
    }
    return false;
}

std::optional<glm::vec3> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, int areaMask) {
    std::optional<glm::vec3> best;
    for (NavSurface* surface : NavSurface::Enabled()) {
        std::optional<glm::vec3> found = surface->SamplePosition(point, maxDistance, areaMask);
        // The strict comparison keeps the surface enabled earlier when two points are equally
        // near. Each surface has already applied the distance limit and the mask.
        if (found && (!best || glm::distance(*found, point) < glm::distance(*best, point))) best = found;
    }
    return best;
}

}  // namespace quill::platform
