// NavSurface: the component that bakes the scene's walkable ground and obstacles into a navigation mesh.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_data.h"
#include "platform/nav/nav_path.h"
#include "platform/scene/component.h"

namespace quill::platform {

class SceneManager;

// Asks every mesh a bake may read (walkable ground, obstacles shaped by meshes, inactive ones too) to keep
// its outline, for a caller about to release vertices before the components' own hooks have run.
void KeepNavigationOutlines(SceneManager& scenes);

// Sits on the ground object (or any object of the scene it serves), so the mesh belongs to the scene and
// goes with it. A bake collects, from active objects only, the meshes marked NavWalkable and the
// footprints of objects marked NavObstacle, in world space; nothing else in the scene counts (the pet
// does not block its own way). While enabled and baked the surface answers NavMesh queries and carries
// NavAgents.
class NavSurface : public Component {
public:
    enum class CollectObjects {
        All,       // the whole live world: the active scene and the surviving objects
        Children,  // this object and its subtree
    };

    NavBuildSettings settings;
    CollectObjects collectObjects = CollectObjects::All;
    bool bakeOnFirstRun = true;
    // With bakeOnFirstRun: frames to wait after the first run before that bake, so a first frame can be
    // shown before the mesh is built (agents warped meanwhile go there once it is). An earlier Bake()
    // call takes its place.
    int firstBakeDelayFrames = 0;

    ~NavSurface() override;

    // Collects the geometry and rebuilds the mesh from it, unless neither the geometry nor the settings
    // changed since the last bake (then it costs one collection and nothing is rebuilt). True when the
    // surface has a mesh afterwards; with nothing walkable it has none, and says so in the log. A walkable
    // or obstacle mesh whose shape is gone (see NavWalkable) fails the bake: no mesh, and an error logged.
    bool Bake();
    NavGeometry CollectGeometry() const;

    bool HasMesh() const { return data_ != nullptr; }
    const NavMeshData* Data() const { return data_.get(); }
    // Changes with every rebuild and is never the same for two builds of any surfaces, so holders of
    // polygons from an older build can tell.
    uint64_t BakeSerial() const { return serial_; }
    // Real rebuilds so far (bakes that found nothing changed do not count).
    int BuildCount() const { return buildCount_; }
    // Wall time of the last real rebuild, in milliseconds.
    double LastBuildMilliseconds() const { return lastBuildMilliseconds_; }

    // Queries on this surface alone; without a mesh they find nothing.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path,
                       int areaMask = NavMesh::AllAreas) const;
    std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance,
                                            int areaMask = NavMesh::AllAreas) const;

    // The enabled surfaces of the live world, in the order they were enabled.
    static std::vector<NavSurface*> Enabled();
    static bool IsEnabledSurface(const NavSurface* surface);

protected:
    void OnEnable() override;
    void OnFirstRun() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    // The frame of the delayed first bake; 0: none waits.
    int64_t firstBakeFrame_ = 0;
    std::unique_ptr<NavMeshData> data_;
    bool baked_ = false;
    NavGeometry bakedGeometry_;
    NavBuildSettings bakedSettings_;
    uint64_t serial_ = 0;
    int buildCount_ = 0;
    double lastBuildMilliseconds_ = 0.0;
    std::vector<std::string> lostMeshesLogged_;
};

}  // namespace quill::platform
