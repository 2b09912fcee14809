#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavPathFollower.h"

namespace eng {

// A walker on the current navigation mesh (NavMesh::Instance()). SetDestination plans a path
// at once (pathPending is always false); the navigation phase (NavigationSystem::Update) then
// moves the object's transform along it at `speed` and brings it to rest exactly on the
// path's end. A destination off the mesh leads to the nearest floor within
// NavMesh::kDefaultSearchRadius; an unreachable one to the reachable point nearest to it
// (pathStatus() Partial, SetDestination still true). A destination with no floor that close,
// no current mesh, or an agent far from the mesh, is refused: SetDestination returns false
// and the agent stands (logged).
//
// Disabling the agent or deactivating its object ends its walk (the path is dropped); a copy
// made by Scene::Instantiate starts without a path.
//
// Agents do not push each other aside; each keeps to its own path. Speeds are horizontal
// units per second; the walk starts and stops at full speed (no acceleration), so a walk
// takes its length over the speed.
class NavMeshAgent : public Behaviour {
    ENG_OBJECT(NavMeshAgent, Behaviour)
public:
    float speed = 3.5f;             // units per second
    float angularSpeed = 120.0f;    // degrees per second the object turns to face its way
    float stoppingDistance = 0.0f;  // the walk ends this far before the path's end
    // The agent's size. The mesh keeps the clearance it was built with; a larger agent is
    // reported once (logged) when it is sent somewhere.
    float radius = NavMeshBuildSettings{}.agentRadius;
    float cornerRadius = NavPathFollower::kDefaultCornerRadius;  // rounding of path corners
    bool updatePosition = true;  // false: simulate without moving the transform
    bool updateRotation = true;  // false: the owner turns the object itself
    // Freezes the agent where it is, keeping its path; SetDestination clears it.
    bool isStopped = false;

    static void Reflect(TypeBuilder<NavMeshAgent>& t);

    // Plans a path from the agent's position to `target` and resumes a stopped agent.
    bool SetDestination(const Vector3& target);
    // Drops the path; the agent stands where it is.
    void ResetPath();
    // Moves the agent to the mesh point nearest `position` (within 1 unit) and drops its
    // path. False, and no move, when there is no mesh that close.
    bool Warp(const Vector3& position);

    Vector3 velocity() const;
    float remainingDistance() const { return follower_.remainingDistance(); }
    bool hasPath() const { return follower_.hasPath(); }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return follower_.pathStatus(); }
    // The point last asked for by SetDestination (the agent's position before any).
    Vector3 destination() const;
    Vector3 steeringTarget() const { return follower_.steeringTarget(); }
    // The simulated position (equal to the transform's while updatePosition is set).
    const Vector3& nextPosition() const { return position_; }
    // Whether the agent stands on the current mesh (within a cell of it).
    bool isOnNavMesh() const;

    // One navigation step of `deltaTime` seconds; NavigationSystem calls it for every
    // enabled agent on an active object.
    void Step(float deltaTime);

    ~NavMeshAgent() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    Vector3 CurrentPosition() const;
    void TurnTowards(const Vector3& direction, float deltaTime);

    NavPathFollower follower_;
    Vector3 position_{0.0f};
    int systemIndex_ = -1;  // slot in NavigationSystem's list while registered
    bool hasDestination_ = false;
    bool warnedRadius_ = false;
};

}  // namespace eng
