// Recast build of a single-tile Detour navigation mesh, and path and nearest-point queries on it.
#include "platform/nav/nav_mesh_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/log/log.h"

namespace quill::platform {

// Plan keeps its corridor as PolyRef and hands that array straight to Detour, so the two types
// must be identical.
static_assert(std::is_same_v<dtPolyRef, NavMeshData::PolyRef>, "Detour built with 64-bit polygon refs");

namespace {

// Limits how much of the mesh one search can explore. A search that runs out of nodes yields the
// way to the best polygon it reached, which PlanPath reports as partial.
constexpr int MaxQueryNodes = 2048;
// Detour's own limit per polygon; packing the tile fails with a larger value.
constexpr int MaxVertsPerPoly = 6;
constexpr uint16_t AllFlags = 0xffff;

// Recast reports its failures through the context; they go to our log.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) {}

protected:
    // Only errors are passed on; Recast's warnings and progress messages are dropped. The view is
    // built with the given length, so it does not depend on a terminator.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) log::Warn("navigation build: {}", std::string_view(message, length));
    }
};

// Lets unique_ptr release Recast objects with their matching free function, so each early return
// in Build cleans up whatever was allocated by then.
template <typename T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Lengths become whole voxels with a little slack, so 0.12 / 0.06 is 2 cells and not 3.
int CellsUp(float length, float cell) {
    return static_cast<int>(std::ceil(length / cell - 1e-3f));
}
int CellsDown(float length, float cell) {
    // The slack works the other way here: a quotient of 9.9999 from a 0.1 climb in 0.01 cells
    // still counts as 10.
    return static_cast<int>(std::floor(length / cell + 1e-3f));
}

// Grows an outline by half a cell each way along both axes, so every cell the footprint touches has its
// centre inside (Recast marks cells by their centres); a point or a thin wall becomes a small box.
std::vector<float> GrowToCells(const std::vector<glm::vec2>& outline, float halfCell) {
    std::vector<glm::vec2> grown;
    grown.reserve(outline.size() * 4);
    for (const glm::vec2& p : outline) {
        for (glm::vec2 d : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            grown.push_back(p + d * halfCell);
        }
    }
    std::vector<float> verts;
    // The hull of all the small boxes is the outline widened by the square. One point with a half
    // cell of 0.03 becomes a 0.06 wide square, 12 floats. The y is left at 0 because the marking
    // call takes the height range separately.
    for (const glm::vec2& p : ConvexHull(std::move(grown))) verts.insert(verts.end(), {p.x, 0.0f, p.y});
    return verts;
}

const char* Validate(const NavBuildSettings& s) {
    // Written as negated comparisons so that NaN is refused too, since any comparison with it is
    // false.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return "cell sizes must be positive";
    if (!(s.agentHeight > 0.0f) || s.agentRadius < 0.0f || s.agentMaxClimb < 0.0f) return "bad agent size";
    if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) return "slope must be in [0, 90)";
    if (CellsUp(s.agentRadius, s.cellSize) > 254) return "agent radius too large for the cell size";
    return nullptr;
}

}  // namespace

// The query refers to the mesh, so it goes first. Both calls accept null, which lets Build drop a
// half-finished result.
NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// Turns triangles into voxels, closes what an agent cannot stand on, traces the remaining regions
// into polygons and packs these as one Detour tile. The order matters, since each stage reads what
// the previous one left. Every failure after the settings check also returns through `fail`, so a
// caller gets either a mesh ready for queries or nullptr.
std::unique_ptr<NavMeshData> NavMeshData::Build(const NavBuildSettings& settings, const NavGeometry& geometry,
                                                std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<NavMeshData> {
        if (error) *error = why;
        return nullptr;
    };
    if (const char* bad = Validate(settings)) return fail(bad);
    if (geometry.triangles.empty()) return fail("no walkable ground");

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Height and radius round up and climb rounds down, so voxels never make the agent smaller or
    // a better climber, apart from the tiny slack. The defaults give 30 cells of height, 10 of
    // climb and 2 of radius. Recast needs at least 3 cells of height.
    cfg.walkableHeight = std::max(3, CellsUp(settings.agentHeight, cfg.ch));
    cfg.walkableClimb = CellsDown(settings.agentMaxClimb, cfg.ch);
    cfg.walkableRadius = CellsUp(settings.agentRadius, cfg.cs);
    cfg.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = settings.maxSimplificationError;
    // Areas are counted in cells, hence the division by the cell's area: 0.25 square metres at
    // 0.06 m is 69 cells, and the merge limit of 1 square metre is 277.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(settings.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = MaxVertsPerPoly;
    // A sampling distance finer than a cell is treated as 0, which skips the detail mesh further
    // down.
    cfg.detailSampleDist = settings.detailSampleDistance < cfg.cs ? 0.0f : settings.detailSampleDistance;
    cfg.detailSampleMaxError = settings.detailSampleMaxError;

    const float* verts = geometry.vertices.data();
    const int vertCount = static_cast<int>(geometry.vertices.size() / 3);
    const int triCount = static_cast<int>(geometry.TriangleCount());
    rcCalcBounds(verts, vertCount, cfg.bmin, cfg.bmax);
    // The box can only shrink the grid, never enlarge it. The pair's y values are world z, and
    // heights are not limited. A box that misses the ground leaves a zero or negative extent,
    // which is refused before the grid size is computed.
    if (settings.bounds) {
        cfg.bmin[0] = std::max(cfg.bmin[0], settings.bounds->first.x);
        cfg.bmin[2] = std::max(cfg.bmin[2], settings.bounds->first.y);
        cfg.bmax[0] = std::min(cfg.bmax[0], settings.bounds->second.x);
        cfg.bmax[2] = std::min(cfg.bmax[2], settings.bounds->second.y);
        if (cfg.bmin[0] >= cfg.bmax[0] || cfg.bmin[2] >= cfg.bmax[2])
            return fail("no walkable ground in the bounds");
    }
    // Voxels put a flat floor at the top of its cell: half a cell under the lowest ground here, and half a
    // cell back down once built, puts the mesh exactly on that ground (elsewhere within a cell of it).
    const float heightBias = cfg.ch * 0.5f;
    // With ground at y = 0 and 0.01 cells the grid starts at -0.005. The floor falls in the middle
    // of the first cell, whose top is at 0.005, and taking off the half cell later returns it to
    // 0.
    cfg.bmin[1] -= heightBias;
    cfg.bmax[1] += settings.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BuildContext ctx;
    Heightfield solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("could not allocate the heightfield");
    }
    // A copy, because the next call overwrites the area of triangles that are too steep with
    // Recast's closed area. It has to run before rasterizing, which stores these areas in the
    // voxels.
    std::vector<unsigned char> areas(geometry.areas.begin(), geometry.areas.end());
    rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, geometry.triangles.data(),
                               triCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertCount, geometry.triangles.data(), areas.data(), triCount,
                              *solid, cfg.walkableClimb)) {
        return fail("could not rasterize the ground");
    }
    // This filter can reopen closed voxels that are a small step above walkable ground, so it runs
    // before the two that close ledges and places with too little headroom. All three work on the
    // solid voxels and must come before the compact form is built.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return fail("could not build the compact heightfield");
    }
    // The compact field holds all that the later stages need, so the solid voxels are freed early
    // to lower peak memory.
    solid.reset();

    // Obstacles close the ground before erosion, so the agent's radius keeps it clear of them as it does
    // of the ground's edges. Ground counts as blocked when a standing agent would overlap the obstacle.
    for (const NavFootprint& obstacle : geometry.obstacles) {
        std::vector<float> outline = GrowToCells(obstacle.outline, cfg.cs * 0.5f);
        // Nine floats are three corners, the least that encloses an area. An empty footprint ends
        // here.
        if (outline.size() < 9) continue;
        // The range reaches down by the agent's height and up by its climb, or by one voxel if
        // that is more. With the defaults a rock from y = 0 to 0.2 closes ground between -0.3 and
        // 0.3 under its outline; a floor at -0.5 stays open beneath it.
        rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3),
                             obstacle.minY - settings.agentHeight,
                             obstacle.maxY + std::max(settings.agentMaxClimb, cfg.ch), RC_NULL_AREA, *chf);
    }
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        return fail("could not erode the walkable area");
    }
    // Regions are grown from the distance field, so it must be computed first, and only after
    // erosion has settled which cells are open.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("could not build regions");
    }
    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("could not trace contours");
    }
    PolyMesh polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        return fail("could not build polygons");
    }
    // Recast can succeed and still return no polygons, for instance when erosion or the minimum
    // region area removed everything, so this needs its own check.
    if (polys->npolys == 0) return fail("nothing walkable is left");
    // Without height samples Detour triangulates the polygons itself (Recast's own detail pass without
    // samples is not safe on large polygons).
    PolyMeshDetail detail;
    if (cfg.detailSampleDist > 0.0f) {
        detail.reset(rcAllocPolyMeshDetail());
        if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *detail)) {
            return fail("could not build the detail mesh");
        }
        // Detail vertices hold world heights and are lowered one by one. Polygon vertices are
        // whole cells counted from bmin, so lowering bmin below moves them all at once.
        for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= heightBias;
    }
    polys->bmin[1] -= heightBias;
    polys->bmax[1] -= heightBias;
    // Area n of the game is Recast area n + 1 (0 is Recast's "closed") and Detour flag bit n, which is
    // what the query filters match.
    for (int i = 0; i < polys->npolys; ++i) {
        // Game area 3 is Recast area 4 and gets flag 8, which is bit 3 of an area mask. The flags
        // are 16 bits wide, so Recast areas outside 1 to 16 get bit 0 and are filtered like area
        // 0.
        int area = polys->areas[i];
        polys->flags[i] = area >= 1 && area <= 16 ? static_cast<uint16_t>(1u << (area - 1)) : 1;
    }

    dtNavMeshCreateParams params;
    // Zeroing leaves the detail pointers null, which tells Detour to triangulate the polygons
    // itself, and declares no off-mesh links.
    std::memset(&params, 0, sizeof(params));
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    if (detail) {
        params.detailMeshes = detail->meshes;
        params.detailVerts = detail->verts;
        params.detailVertsCount = detail->nverts;
        params.detailTris = detail->tris;
        params.detailTriCount = detail->ntris;
    }
    // Detour takes these in world units, unlike the cell counts given to Recast.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    // The arrays are copied into one block, so the Recast objects may be freed when this function
    // returns.
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("could not pack the navigation mesh");

    std::unique_ptr<NavMeshData> result(new NavMeshData());
    // Queries read the search extents, agent radius and cell size from this copy, so they match
    // the values the mesh was built with.
    result->settings_ = settings;
    result->polygonCount_ = polys->npolys;
    result->mesh_ = dtAllocNavMesh();
    // The mesh owns the data only once it has taken the tile.
    if (!result->mesh_ || dtStatusFailed(result->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("could not load the navigation mesh");
    }
    result->query_ = dtAllocNavMeshQuery();
    // On failure the destructor of `result` frees the mesh, and with it the tile data it now owns,
    // so `data` must not be freed here.
    if (!result->query_ || dtStatusFailed(result->query_->init(result->mesh_, MaxQueryNodes))) {
        return fail("could not start navigation queries");
    }
    return result;
}

void NavMeshData::ConfigureFilter(dtQueryFilter& filter, int areaMask) {
    // Keeps the low 16 bits: AllAreas (-1) becomes 0xffff and admits every area, while a mask of 5
    // admits areas 0 and 2.
    filter.setIncludeFlags(static_cast<uint16_t>(static_cast<unsigned>(areaMask) & AllFlags));
    filter.setExcludeFlags(0);
}

std::optional<NavMeshData::Location> NavMeshData::Locate(const glm::vec3& point, const glm::vec3& halfExtents,
                                                         int areaMask) const {
    dtQueryFilter filter;
    ConfigureFilter(filter, areaMask);
    Location found;
    float nearest[3];
    dtStatus status = query_->findNearestPoly(&point.x, &halfExtents.x, &filter, &found.poly, nearest);
    // Detour reports success with polygon 0 when the box holds no matching mesh, so both must be
    // tested. `nearest` is read only after that.
    if (dtStatusFailed(status) || found.poly == 0) return std::nullopt;
    found.point = glm::vec3(nearest[0], nearest[1], nearest[2]);
    return found;
}

// `start` must come from Locate on this same mesh, because polygon references mean nothing on
// another. The early returns leave the plan at its default, PathInvalid with no polygons.
NavMeshData::Plan NavMeshData::PlanPath(const Location& start, const glm::vec3& to, int areaMask) const {
    Plan plan;
    std::optional<Location> end = Locate(to, settings_.queryExtents, areaMask);
    if (!end) return plan;
    dtQueryFilter filter;
    ConfigureFilter(filter, areaMask);
    dtPolyRef polys[MaxPathPolys];
    int count = 0;
    dtStatus status = query_->findPath(start.poly, end->poly, &start.point.x, &end->point.x, &filter, polys,
                                       &count, MaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return plan;
    // Two cases fall short: the search could not reach the end polygon, or the corridor was cut at
    // MaxPathPolys and so stops in an earlier one.
    bool reachedEndPoly = polys[count - 1] == end->poly && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    plan.end = end->point;
    if (!reachedEndPoly) {
        float closest[3];
        // The stopping point becomes the spot in the last polygon nearest to the requested target.
        // If that call fails, the end found on the mesh is kept.
        if (dtStatusSucceed(query_->closestPointOnPoly(polys[count - 1], &to.x, closest, nullptr))) {
            plan.end = glm::vec3(closest[0], closest[1], closest[2]);
        }
    }
    plan.polys.assign(polys, polys + count);
    // The mesh stops an agent's radius (and a voxel or so) short of walls, so a destination that close to
    // the mesh counts as reached; one further in (inside an obstacle, beyond the edge) does not.
    float tolerance = settings_.agentRadius + settings_.cellSize;
    // Squared lengths are compared, and height is left out. With the defaults the tolerance is
    // 0.18 m: a target 0.15 m past the mesh edge is complete, one 0.5 m past it is partial even
    // though its nearest polygon was reached.
    glm::vec2 gap(plan.end.x - to.x, plan.end.z - to.z);
    plan.status = reachedEndPoly && glm::dot(gap, gap) <= tolerance * tolerance ? NavPathStatus::PathComplete
                                                                                : NavPathStatus::PathPartial;
    return plan;
}

// Pulls the corridor tight into the corners where the path turns, with the start and the plan's
// end included. At most MaxPathPolys corners are returned, and an invalid plan leaves `corners`
// empty.
void NavMeshData::StraightPath(const glm::vec3& start, const Plan& plan,
                               std::vector<glm::vec3>& corners) const {
    corners.clear();
    if (plan.polys.empty()) return;
    float points[MaxPathPolys * 3];
    int count = 0;
    query_->findStraightPath(&start.x, &plan.end.x, plan.polys.data(), static_cast<int>(plan.polys.size()),
                             points, nullptr, nullptr, &count, MaxPathPolys);
    for (int i = 0; i < count; ++i) corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
}

bool NavMeshData::CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask,
                                NavPath& path) const {
    path.ClearCorners();
    std::optional<Location> start = Locate(from, settings_.queryExtents, areaMask);
    if (!start) return false;
    Plan plan = PlanPath(*start, to, areaMask);
    if (plan.status == NavPathStatus::PathInvalid) return false;
    // The path begins at the placed start, which may differ from `from` by up to the query
    // extents.
    StraightPath(start->point, plan, path.corners);
    path.status = plan.status;
    return true;
}

std::optional<glm::vec3> NavMeshData::SamplePosition(const glm::vec3& point, float maxDistance,
                                                     int areaMask) const {
    // Refuses negative distances and NaN. Zero is allowed and accepts only a point practically on
    // the mesh.
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    std::optional<Location> found = Locate(point, glm::vec3(maxDistance), areaMask);
    // The search is a box; the distance asked for is a sphere.
    if (!found || glm::distance(found->point, point) > maxDistance + 1e-5f) return std::nullopt;
    return found->point;
}

}  // namespace quill::platform
