// NavMeshData: a navigation mesh built by Recast into a Detour mesh, and the queries on it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_path.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace quill::platform {

// Lengths in world units (metres), angles in degrees. The defaults suit a small rabbit in a garden: cells
// half its radius wide, so a 0.5 m gap between two rocks keeps a lane open for it (gaps under about 0.35 m
// close). Build time grows with the number of cells: a 20 x 20 m garden takes about 40 ms at 0.06 m and
// 16 ms at 0.1 m, where half-metre gaps start to close (bench/nav_bench.cpp).
struct NavBuildSettings {
    float agentRadius = 0.12f;   // ground closer than this to an obstacle or an edge is closed
    float agentHeight = 0.3f;    // clearance needed under anything overhead
    float agentMaxClimb = 0.1f;  // steps up to this high are walkable
    float agentMaxSlope = 45.0f;
    float cellSize = 0.06f;               // horizontal voxel size: finer is more exact and slower to build
    float cellHeight = 0.01f;             // vertical voxel size: the mesh lies within this of the ground
    float minRegionArea = 0.25f;          // square metres: islands smaller than this are dropped
    float mergeRegionArea = 1.0f;         // square metres: smaller regions merge into their neighbours
    float maxEdgeLength = 6.0f;           // longest polygon edge along a border
    float maxSimplificationError = 1.3f;  // in cells: how far a border may stray from the voxels
    float detailSampleDistance = 0.36f;   // height samples on uneven ground; 0 keeps polygon heights
    float detailSampleMaxError = 0.01f;
    // Set: only ground inside this box seen from above (min x, z; max x, z) is built, so a scene can leave
    // out ground that nothing can reach (beyond a hedge) and build in a fraction of the time.
    std::optional<std::pair<glm::vec2, glm::vec2>> bounds;
    // Half size of the box searched around a query's start and end for the nearest mesh point.
    glm::vec3 queryExtents{2.0f, 1.0f, 2.0f};

    bool operator==(const NavBuildSettings&) const = default;
};

class NavMeshData {
public:
    using PolyRef = uint32_t;  // dtPolyRef of the 32-bit Detour build
    static constexpr int MaxPathPolys = 256;

    // Builds from geometry; nullptr (and `error` set, if given) when nothing walkable comes out.
    static std::unique_ptr<NavMeshData> Build(const NavBuildSettings& settings, const NavGeometry& geometry,
                                              std::string* error = nullptr);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    const NavBuildSettings& Settings() const { return settings_; }
    int PolygonCount() const { return polygonCount_; }

    // A path from `from` to `to` crossing only areas in `areaMask` (bit n: area n). Both ends are first
    // placed on the nearest mesh point within the query extents. Complete when the path ends within the
    // agent's radius (plus a cell) of `to`, seen from above; partial when it ends short (the destination is
    // cut off, off the mesh or inside an obstacle); invalid when either end has no mesh nearby. True unless
    // invalid.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavPath& path) const;
    // The nearest mesh point within `maxDistance` of `point`.
    std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance, int areaMask) const;

    // Lower-level steps, for agents that keep a corridor of polygons.
    struct Location {
        PolyRef poly = 0;
        glm::vec3 point{0.0f};
    };
    struct Plan {
        NavPathStatus status = NavPathStatus::PathInvalid;
        std::vector<PolyRef> polys;  // start to end
        glm::vec3 end{0.0f};         // where the path stops, in its last polygon
    };
    std::optional<Location> Locate(const glm::vec3& point, const glm::vec3& halfExtents, int areaMask) const;
    Plan PlanPath(const Location& start, const glm::vec3& to, int areaMask) const;
    void StraightPath(const glm::vec3& start, const Plan& plan, std::vector<glm::vec3>& corners) const;
    dtNavMeshQuery& Query() const { return *query_; }
    static void ConfigureFilter(dtQueryFilter& filter, int areaMask);

private:
    NavMeshData() = default;

    NavBuildSettings settings_;
    int polygonCount_ = 0;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
};

}  // namespace quill::platform
