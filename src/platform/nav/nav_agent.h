// NavAgent: a component that follows paths over the navigation mesh, moving its object or only a simulation.
#pragma once

#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_path.h"
#include "platform/scene/component.h"

namespace quill::platform {

// Each frame (step 3, with the scaled frame delta) an agent with a path moves its simulated position,
// nextPosition, along the path's corners at up to `speed`, reaching it with `acceleration` and, with
// autoBraking, slowing so it stops at the end. With updatePosition its object's transform follows
// nextPosition; otherwise the transform is left alone and the game moves the object, telling the agent
// where it went with SetNextPosition (the simulation then runs up to a frame's step ahead of the
// object, so the next corner may come a step early). With updatePosition, a transform moved by something
// else (a teleport) is taken as the agent's new position, and turning updatePosition back on takes the
// transform's position too. With updateRotation the transform turns toward the motion, at most
// angularSpeed degrees per second, about the vertical only.
//
// Paths are computed at once: pathPending is always false. The agent keeps a corridor of mesh polygons
// (Detour's), so the next corner is always measured from where the agent actually is, even when the
// game moves it off the straight line. When its surface is rebaked the agent places itself again and
// replans to the same destination (the new mesh may route differently or not at all).
class NavAgent : public Component {
public:
    float speed = 1.0f;           // metres per second
    float angularSpeed = 360.0f;  // degrees per second
    float acceleration = 8.0f;    // metres per second squared; 0 changes speed at once
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;  // keeps the path but slows to a halt
    int areaMask = NavMesh::AllAreas;

    NavAgent();
    ~NavAgent() override;

    // Plans from nextPosition to `target`. A complete or partial path is taken (a partial one leads to
    // the reachable point nearest to the target); false, with no path, when the agent is not on a mesh
    // or nothing leads toward the target.
    bool SetDestination(const glm::vec3& target);
    // Drops the path; the agent stops where it is.
    void ResetPath();
    // Moves the agent to the mesh point nearest `point` (within the surface's query extents) and drops
    // its path; with updatePosition the transform goes there too. False, and nothing changes, when there
    // is no mesh near. While no enabled surface has a mesh yet (one still to be baked), the warp waits and
    // is carried out in the first frame one has, unless SetNextPosition or another Warp comes first.
    bool Warp(const glm::vec3& point);
    // Tells the agent where its object is: the simulation moves there over the mesh (stopped by walls
    // on the way); a jump further than the agent's radius places it again and replans.
    void SetNextPosition(const glm::vec3& position);
    // Sets the current velocity; the agent keeps to its path, so only the magnitude counts. Zero stops it
    // at once (it sets off again while it has a path and is not stopped).
    void SetVelocity(const glm::vec3& velocity);

    // The target of the last SetDestination, as asked.
    glm::vec3 destination() const { return destination_; }
    NavPathStatus pathStatus() const { return status_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    // Along the path's corners from nextPosition to its end; 0 without a path.
    float remainingDistance() const;
    // The next corner of the path; nextPosition when there is no path or the end is reached.
    glm::vec3 steeringTarget() const;
    glm::vec3 nextPosition() const { return position_; }
    glm::vec3 velocity() const { return velocity_; }
    bool isOnNavMesh() const;

protected:
    void OnFirstRun() override;
    void OnFrame() override;

private:
    struct State;

    void Advance(float dt);
    void AdoptTransformMove();
    void Revalidate();
    bool Place(const glm::vec3& point);
    void Relocate(const glm::vec3& point);
    void MoveCorridorTo(const glm::vec3& point);
    bool Replan();
    void ClearPath();
    void RefreshCorners();
    void TurnToward(const glm::vec3& direction, float dt);
    void WriteTransform();
    void TakePendingWarp();

    std::unique_ptr<State> state_;
    glm::vec3 destination_{0.0f};
    NavPathStatus status_ = NavPathStatus::PathInvalid;
    bool hasPath_ = false;
    glm::vec3 position_{0.0f};
    glm::vec3 velocity_{0.0f};
    float currentSpeed_ = 0.0f;
    bool placed_ = false;
    bool started_ = false;
    // What the agent last saw or wrote in its transform, to notice when something else moved it.
    glm::vec3 lastTransformPosition_{0.0f};
    bool followedTransform_ = false;
    std::optional<glm::vec3> pendingWarp_;
};

}  // namespace quill::platform
