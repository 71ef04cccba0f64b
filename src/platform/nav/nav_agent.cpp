// Agent motion along a Detour path corridor, and the bookkeeping that keeps it valid across rebakes.
#include "platform/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "platform/nav/nav_mesh_data.h"
#include "platform/nav/nav_surface.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace quill::platform {

namespace {

// Walks an object over a navigation mesh along a Detour corridor, the chain of polygons from the
// agent to its goal. SetDestination plans a path into the corridor; Advance, called by OnFrame,
// picks a speed, moves from corner to corner and writes the result to the transform. position_ is
// the agent's own place, and AdoptTransformMove takes over moves made to the transform from
// outside. Corridor polygons belong to one bake of one surface, so Advance, SetDestination,
// ResetPath and SetNextPosition call Revalidate before they use them.
constexpr int MaxCorners = 64;
// Corner hops per frame: a frame's step rarely passes more than one or two.
constexpr int MaxHopsPerFrame = 8;

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 Vec(const float* p) {
    return glm::vec3(p[0], p[1], p[2]);
}

}  // namespace

// The corner arrays cache the corridor's next turns; only the first cornerCount entries count, and
// they must be refreshed after the corridor changes. Data and Query follow the surface pointer
// unchecked, so they need a placed agent whose surface still has its mesh.
struct NavAgent::State {
    dtPathCorridor corridor;
    dtQueryFilter filter;
    NavSurface* surface = nullptr;
    uint64_t serial = 0;
    float cornerVerts[MaxCorners * 3] = {};
    unsigned char cornerFlags[MaxCorners] = {};
    dtPolyRef cornerPolys[MaxCorners] = {};
    int cornerCount = 0;

    // setCorridor needs room for one more polygon than a path may hold.
    State() { corridor.init(NavMeshData::MaxPathPolys + 1); }

    const NavMeshData& Data() const { return *surface->Data(); }
    dtNavMeshQuery& Query() const { return surface->Data()->Query(); }
    dtQueryFilter& Filter(int areaMask) {
        NavMeshData::ConfigureFilter(filter, areaMask);
        return filter;
    }
    glm::vec3 Corner(int i) const { return Vec(&cornerVerts[i * 3]); }
};

NavAgent::NavAgent() : state_(std::make_unique<State>()) {}
NavAgent::~NavAgent() = default;

// Public calls may come before the first frame, so they run this themselves; started_ makes later
// calls do nothing.
void NavAgent::OnFirstRun() {
    if (started_) return;
    started_ = true;
    position_ = GetTransform().Position();
    lastTransformPosition_ = position_;
    followedTransform_ = updatePosition;
    Place(position_);
}

void NavAgent::OnFrame() {
    Advance(static_cast<float>(GetWorld().Time().deltaTime));
}

bool NavAgent::isOnNavMesh() const {
    // The order matters: the stored pointer is looked up among the enabled surfaces before it is
    // followed, because the surface may be gone. The serial then tells a rebake from the build the
    // corridor belongs to.
    return placed_ && NavSurface::IsEnabledSurface(state_->surface) && state_->surface->HasMesh() &&
           state_->surface->BakeSerial() == state_->serial;
}

// The first enabled surface that finds a spot within its query extents wins, even if a later one
// is closer. On failure the agent keeps the raw point and counts as unplaced. The path flags are
// not touched, so the caller must replan or clear the path afterwards.
bool NavAgent::Place(const glm::vec3& point) {
    for (NavSurface* surface : NavSurface::Enabled()) {
        const NavMeshData* data = surface->Data();
        if (!data) continue;
        auto location = data->Locate(point, data->Settings().queryExtents, areaMask);
        if (!location) continue;
        state_->surface = surface;
        state_->serial = surface->BakeSerial();
        state_->corridor.reset(location->poly, &location->point.x);
        state_->cornerCount = 0;
        position_ = location->point;
        placed_ = true;
        return true;
    }
    state_->surface = nullptr;
    state_->cornerCount = 0;
    position_ = point;
    placed_ = false;
    return false;
}

// Polygons of a previous build mean nothing in the next one (they may even alias new ones), so after a
// rebake, or when the surface went away, the agent starts over from where it stands.
void NavAgent::Revalidate() {
    if (!placed_ || isOnNavMesh()) return;
    bool hadPath = hasPath_;
    if (Place(position_) && hadPath) {
        Replan();
    } else if (!placed_) {
        ClearPath();
    }
}

void NavAgent::Relocate(const glm::vec3& point) {
    if (!placed_) {
        Place(point);
        return;
    }
    const NavBuildSettings& settings = state_->Data().Settings();
    float reach = std::max(settings.agentRadius, settings.cellSize);
    glm::vec2 jump(point.x - position_.x, point.z - position_.z);
    if (glm::dot(jump, jump) <= reach * reach && std::abs(point.y - position_.y) <= settings.agentHeight) {
        MoveCorridorTo(point);
        return;
    }
    bool hadPath = hasPath_;
    if (Place(point) && hadPath) {
        Replan();
    } else if (!placed_) {
        ClearPath();
    }
}

void NavAgent::MoveCorridorTo(const glm::vec3& point) {
    state_->corridor.movePosition(&point.x, &state_->Query(), &state_->Filter(areaMask));
    // Detour keeps the move on the mesh, so the place reached can differ from the point asked for
    // and is read back from the corridor.
    position_ = Vec(state_->corridor.getPos());
    RefreshCorners();
}

bool NavAgent::Replan() {
    NavMeshData::Location start{state_->corridor.getFirstPoly(), position_};
    NavMeshData::Plan plan = state_->Data().PlanPath(start, destination_, areaMask);
    if (plan.status == NavPathStatus::PathInvalid) {
        ClearPath();
        return false;
    }
    // The corridor aims at the plan's own end point, while destination_ keeps the requested one
    // for later replans.
    state_->corridor.setCorridor(&plan.end.x, plan.polys.data(), static_cast<int>(plan.polys.size()));
    status_ = plan.status;
    hasPath_ = true;
    RefreshCorners();
    return true;
}

void NavAgent::ClearPath() {
    hasPath_ = false;
    status_ = NavPathStatus::PathInvalid;
    currentSpeed_ = 0.0f;
    velocity_ = glm::vec3(0.0f);
    state_->cornerCount = 0;
    // Shrinks the corridor to the polygon underfoot, with the agent's position as its target, so
    // nothing of the old route is left to steer by.
    if (placed_) state_->corridor.reset(state_->corridor.getFirstPoly(), &position_.x);
}

void NavAgent::RefreshCorners() {
    if (!hasPath_ || !placed_) {
        state_->cornerCount = 0;
        return;
    }
    State& st = *state_;
    st.cornerCount = st.corridor.findCorners(st.cornerVerts, st.cornerFlags, st.cornerPolys, MaxCorners,
                                             &st.Query(), &st.Filter(areaMask));
    // Detour drops corners within a centimetre of the agent, the end too; the last centimetre still counts.
    glm::vec3 end = Vec(st.corridor.getTarget());
    if (st.cornerCount == 0 && glm::distance(end, position_) > 1e-5f) {
        std::copy(&end.x, &end.x + 3, st.cornerVerts);
        st.cornerFlags[0] = DT_STRAIGHTPATH_END;
        st.cornerPolys[0] = st.corridor.getLastPoly();
        st.cornerCount = 1;
    }
}

void NavAgent::AdoptTransformMove() {
    if (!updatePosition) {
        // Forgetting the link makes the transform's place count as a move once updatePosition is
        // turned on again, even if it has not changed since.
        followedTransform_ = false;
        return;
    }
    glm::vec3 p = GetTransform().Position();
    bool moved = !followedTransform_ || p != lastTransformPosition_;
    followedTransform_ = true;
    lastTransformPosition_ = p;
    if (moved || !placed_) Relocate(p);
}

void NavAgent::WriteTransform() {
    GetTransform().SetPosition(position_);
    // Read back rather than copied from position_: AdoptTransformMove compares exactly, and a
    // rounding difference would look like an outside move.
    lastTransformPosition_ = GetTransform().Position();
    followedTransform_ = true;
}

void NavAgent::TurnToward(const glm::vec3& direction, float dt) {
    if (direction.x * direction.x + direction.z * direction.z < 1e-10f) return;
    // Yaw only, with +Z as forward: a direction of (1, 0, 0) gives 90 degrees. Slopes do not tilt
    // the object.
    glm::quat target = glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0.0f, 1.0f, 0.0f));
    glm::quat current = GetTransform().Rotation();
    // A quaternion and its negative are the same rotation, so the absolute value gives the shorter
    // angle. The cap at 1 keeps rounding from pushing acos out of its range.
    float angle = 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(current, target))));
    float maxStep = glm::radians(std::max(0.0f, angularSpeed)) * dt;
    // At 120 degrees per second and dt 0.1 the step is 12 degrees, so with 48 left slerp gets
    // 0.25. An angle within the step snaps to the target, which also avoids dividing by zero.
    GetTransform().SetRotation(angle <= maxStep ? target : glm::slerp(current, target, maxStep / angle));
}

void NavAgent::Advance(float dt) {
    OnFirstRun();
    TakePendingWarp();
    Revalidate();
    AdoptTransformMove();
    // With updatePosition off, AdoptTransformMove returns early, so this is where an unplaced
    // agent tries the mesh again.
    if (!placed_) Place(position_);
    if (!hasPath_ || !placed_) {
        currentSpeed_ = 0.0f;
        velocity_ = glm::vec3(0.0f);
        return;
    }
    float toGo = std::max(0.0f, remainingDistance() - stoppingDistance);
    float target = isStopped ? 0.0f : std::max(0.0f, speed);
    if (toGo <= 1e-4f) {
        target = 0.0f;
        currentSpeed_ = 0.0f;
    } else if (autoBraking && acceleration > 0.0f) {
        // The highest speed that can still brake to zero in the distance left, from v² = 2as:
        // acceleration 8 with 1 unit to go allows 4.
        target = std::min(target, std::sqrt(2.0f * acceleration * toGo));
    }
    // Without a positive acceleration the speed jumps straight to the target.
    currentSpeed_ = acceleration > 0.0f ? MoveTowards(currentSpeed_, target, acceleration * dt) : target;

    const glm::vec3 before = position_;
    // Capping the step at toGo keeps a long frame from carrying the agent past its stopping
    // distance.
    float budget = std::min(currentSpeed_ * dt, toGo);
    for (int hop = 0; hop < MaxHopsPerFrame && budget > 1e-6f && state_->cornerCount > 0; ++hop) {
        glm::vec3 corner = state_->Corner(0);
        float d = glm::distance(position_, corner);
        if (d > budget) {
            MoveCorridorTo(position_ + (corner - position_) * (budget / d));
            break;
        }
        // This also refreshes the corners, so the next hop reads a new Corner(0). With a budget of
        // 0.5 and a corner 0.3 away, 0.2 is left for the next leg.
        MoveCorridorTo(corner);
        budget -= d;
    }
    // Measured from the movement that took place, so an agent held back by the mesh edge reports
    // its real velocity.
    velocity_ = dt > 0.0f ? (position_ - before) / dt : glm::vec3(0.0f);
    if (updatePosition) WriteTransform();
    if (updateRotation) TurnToward(velocity_, dt);
}

// The goal is stored only after the catch-up calls, which may still replan towards the old one. If
// the agent is on no mesh the path is cleared and false returned; nothing retries it later, so the
// caller must ask again.
bool NavAgent::SetDestination(const glm::vec3& target) {
    OnFirstRun();
    TakePendingWarp();
    Revalidate();
    AdoptTransformMove();
    destination_ = target;
    if (!placed_) Place(position_);
    if (!placed_) {
        ClearPath();
        return false;
    }
    return Replan();
}

void NavAgent::ResetPath() {
    OnFirstRun();
    // Must come first, because ClearPath resets the corridor from its first polygon, which has to
    // belong to the current bake.
    Revalidate();
    ClearPath();
}

// Success drops the current path. False has two meanings: with no mesh at all the point is kept
// for later, while with meshes but none near it the request is dropped and the agent stays where
// it is.
bool NavAgent::Warp(const glm::vec3& point) {
    OnFirstRun();
    bool anyMesh = false, anyMeshNear = false;
    for (NavSurface* surface : NavSurface::Enabled()) {
        const NavMeshData* data = surface->Data();
        anyMesh = anyMesh || data;
        if (data && data->Locate(point, data->Settings().queryExtents, areaMask)) anyMeshNear = true;
    }
    pendingWarp_.reset();
    if (!anyMesh) pendingWarp_ = point;
    if (!anyMeshNear) return false;
    Place(point);
    ClearPath();
    if (updatePosition) WriteTransform();
    return true;
}

void NavAgent::TakePendingWarp() {
    if (!pendingWarp_) return;
    for (NavSurface* surface : NavSurface::Enabled()) {
        if (surface->HasMesh()) {
            Warp(*pendingWarp_);  // clears it
            return;
        }
    }
}

// Unlike Warp, this keeps the path: Relocate slides along it or replans from the new place. It
// also cancels a waiting warp, which would otherwise override this position.
void NavAgent::SetNextPosition(const glm::vec3& position) {
    OnFirstRun();
    pendingWarp_.reset();
    Revalidate();
    Relocate(position);
    if (updatePosition) WriteTransform();
}

// Lasts until the next Advance, which speeds up or brakes from this speed if there is a path and
// zeroes it if there is none.
void NavAgent::SetVelocity(const glm::vec3& velocity) {
    velocity_ = velocity;
    currentSpeed_ = glm::length(velocity);
}

// Sums the legs from the agent through the cached corners: legs of 3 and 4 give 7. It is 0 without
// a path, so a zero alone does not prove arrival.
float NavAgent::remainingDistance() const {
    if (!hasPath_) return 0.0f;
    float distance = 0.0f;
    glm::vec3 from = position_;
    for (int i = 0; i < state_->cornerCount; ++i) {
        glm::vec3 corner = state_->Corner(i);
        distance += glm::distance(from, corner);
        from = corner;
    }
    // Beyond the corners looked at, the rest counts as a straight line to the end.
    bool sawEnd =
        state_->cornerCount > 0 && (state_->cornerFlags[state_->cornerCount - 1] & DT_STRAIGHTPATH_END);
    if (state_->cornerCount == MaxCorners && !sawEnd)
        distance += glm::distance(from, Vec(state_->corridor.getTarget()));
    return distance;
}

glm::vec3 NavAgent::steeringTarget() const {
    return state_->cornerCount > 0 ? state_->Corner(0) : position_;
}

}  // namespace quill::platform
