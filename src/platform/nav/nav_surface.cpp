// Geometry collection, change-aware rebuilds and the registry of enabled surfaces.
#include "platform/nav/nav_surface.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_walkable.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill::platform {

namespace {

// The enabled surfaces of one world, in the order they were enabled; each removes itself when disabled
// (which always comes before it is freed).
struct EnabledNavSurfaces {
    std::vector<NavSurface*> surfaces;
};

// Looks the registry up with TryGet rather than Get, and does nothing when there is no current
// world or no registry, since there is then no list to leave.
void Unregister(NavSurface* surface) {
    World* world = World::Current();
    if (!world) return;
    if (auto* enabled = world->TryGet<EnabledNavSurfaces>()) std::erase(enabled->surfaces, surface);
}

// One counter serves all surfaces, so two builds never share a number. It starts at 1, which
// leaves 0 for a surface that has not built yet.
uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

struct Collection {
    NavGeometry geometry;
    std::vector<std::string> walkablesWithoutMesh;
    // Meshes navigation reads whose shape was released before they were marked.
    std::vector<std::string> lostMeshes;
};

// Reads only this object's own components; descending to children is left to the caller. An object
// carrying both a walkable and an obstacle contributes to both lists.
void Collect(Object& o, Collection& into) {
    if (o.IsDestroyed() || !o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components()) {
        if (c->IsDestroyed() || !c->Enabled()) continue;
        if (const auto* walkable = dynamic_cast<const NavWalkable*>(c.get())) {
            const MeshRenderer* renderer = o.GetComponent<MeshRenderer>();
            if (!renderer || !renderer->mesh) {
                // A walkable without a mesh only earns a warning in Bake, unlike a lost mesh,
                // which fails the whole bake.
                into.walkablesWithoutMesh.push_back(o.Name());
                continue;
            }
            if (!KeepOutlineForNavigation(*renderer->mesh)) {
                into.lostMeshes.push_back(fmt::format("{} (mesh {})", o.Name(), renderer->mesh->name));
                continue;
            }
            // Out-of-range areas are pulled to the nearest valid one: -3 becomes 0 and 20 becomes
            // 15.
            int area = std::clamp(walkable->area, 0, NavWalkable::MaxArea);
            into.geometry.AddGround(*renderer->mesh, o.GetTransform().LocalToWorldMatrix(), area);
        } else if (const auto* obstacle = dynamic_cast<const NavObstacle*>(c.get())) {
            for (NavFootprint& footprint : obstacle->Footprints(&into.lostMeshes)) {
                if (!footprint.outline.empty()) into.geometry.obstacles.push_back(std::move(footprint));
            }
        }
    }
}

// An inactive or destroyed object ends the descent, so its whole subtree is left out.
void CollectTree(Object& o, Collection& into) {
    if (o.IsDestroyed() || !o.ActiveInHierarchy()) return;
    Collect(o, into);
    for (const auto& child : o.Children()) CollectTree(*child, into);
}

Collection CollectFor(const NavSurface& surface) {
    Collection into;
    if (surface.collectObjects == NavSurface::CollectObjects::Children) {
        CollectTree(surface.GetObject(), into);
    } else {
        // The scene walk already hands over the objects one by one, so this calls Collect;
        // CollectTree would add children again for each ancestor.
        surface.GetWorld().Scenes().ForEachObject([&](Object& o) { Collect(o, into); },
                                                  /*includeInactive=*/false);
    }
    return into;
}

}  // namespace

void KeepNavigationOutlines(SceneManager& scenes) {
    for (const NavWalkable* walkable : scenes.FindComponents<NavWalkable>(/*includeInactive=*/true))
        walkable->KeepMeshOutline();
    for (const NavObstacle* obstacle : scenes.FindComponents<NavObstacle>(/*includeInactive=*/true))
        obstacle->KeepMeshOutlines();
}

NavSurface::~NavSurface() = default;

void NavSurface::OnEnable() {
    auto& surfaces = GetWorld().Get<EnabledNavSurfaces>().surfaces;
    // Removing first keeps the list free of duplicates; a surface enabled again moves to the end
    // of the order.
    std::erase(surfaces, this);
    surfaces.push_back(this);
}

void NavSurface::OnDisable() {
    Unregister(this);
}

void NavSurface::OnFirstRun() {
    if (!bakeOnFirstRun) return;
    if (firstBakeDelayFrames > 0) {
        // With frameCount 10 and a delay of 3 the bake falls due at frame 13. The delay is above
        // zero here, which keeps the result apart from the 0 that means none waits.
        firstBakeFrame_ = GetWorld().Time().frameCount + firstBakeDelayFrames;
    } else {
        Bake();
    }
}

void NavSurface::OnFrame() {
    // Uses >= rather than equality so that a bake whose exact frame was missed still happens at
    // the next call.
    if (firstBakeFrame_ != 0 && GetWorld().Time().frameCount >= firstBakeFrame_) Bake();
}

NavGeometry NavSurface::CollectGeometry() const {
    return CollectFor(*this).geometry;
}

// Collects first, then takes one of three ways out: lost meshes drop the current mesh, unchanged
// input keeps the last result, and anything else rebuilds. The collection is paid for in every
// case, because the comparison needs it.
bool NavSurface::Bake() {
    // Cleared before anything can return, so an explicit call cancels the waiting bake and a
    // failed one is not repeated by OnFrame every frame.
    firstBakeFrame_ = 0;
    const auto startedAt = std::chrono::steady_clock::now();
    Collection collected = CollectFor(*this);
    NavGeometry& geometry = collected.geometry;
    if (!collected.lostMeshes.empty()) {
        // Without them the mesh would open ground that is closed: none at all, and said at once.
        if (collected.lostMeshes != lostMeshesLogged_) {
            for (const std::string& name : collected.lostMeshes) {
                log::Error(
                    "{}: no navigation mesh: the shape of {} was released after drawing, before "
                    "navigation marked it",
                    GetObject().Name(), name);
            }
            lostMeshesLogged_ = collected.lostMeshes;
        }
        // A new serial is needed only if a mesh is being taken away, so this test must come before
        // the reset.
        if (data_) serial_ = NextSerial();
        data_.reset();
        // Forces the next bake with all shapes present to rebuild, even if its geometry equals
        // that of the last build, whose mesh is now gone.
        baked_ = false;
        return false;
    }
    // Forgotten once a collection succeeds, so the same loss later on is logged again.
    lostMeshesLogged_.clear();
    // `baked_` also stands for a build that yielded no mesh, so unchanged input that failed before
    // returns false here without another attempt or warning.
    if (baked_ && geometry == bakedGeometry_ && settings == bakedSettings_) return HasMesh();
    // Said once per rebuild, not at every bake that finds nothing new.
    for (const std::string& name : collected.walkablesWithoutMesh) {
        log::Warn("{} is marked walkable but has no mesh", name);
    }
    std::string error;
    data_ = NavMeshData::Build(settings, geometry, &error);
    if (!data_) log::Warn("{}: no navigation mesh ({})", GetObject().Name(), error);
    // Moved only after Build has read it; `collected` must not be used for geometry past this
    // point.
    bakedGeometry_ = std::move(geometry);
    bakedSettings_ = settings;
    baked_ = true;
    // Given even when Build failed, since polygons of the previous mesh are gone either way.
    serial_ = NextSerial();
    ++buildCount_;
    lastBuildMilliseconds_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startedAt).count();
    return HasMesh();
}

bool NavSurface::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path,
                               int areaMask) const {
    if (!data_) {
        // Clears what an earlier query left in `path`, so the caller does not follow old corners.
        path.ClearCorners();
        return false;
    }
    return data_->CalculatePath(from, to, areaMask, path);
}

std::optional<glm::vec3> NavSurface::SamplePosition(const glm::vec3& point, float maxDistance,
                                                    int areaMask) const {
    if (!data_) return std::nullopt;
    return data_->SamplePosition(point, maxDistance, areaMask);
}

std::vector<NavSurface*> NavSurface::Enabled() {
    World* world = World::Current();
    if (!world) return {};
    auto* enabled = world->TryGet<EnabledNavSurfaces>();
    // Returns a copy, so surfaces may be enabled or disabled while a caller loops over it; the
    // pointers do not own the surfaces.
    return enabled ? enabled->surfaces : std::vector<NavSurface*>{};
}

bool NavSurface::IsEnabledSurface(const NavSurface* surface) {
    const std::vector<NavSurface*> surfaces = Enabled();
    // Compares addresses only and reads nothing through `surface`; null gives false.
    return surface && std::find(surfaces.begin(), surfaces.end(), surface) != surfaces.end();
}

}  // namespace quill::platform
