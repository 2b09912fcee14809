#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildStatus.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace eng {

class GameObject;
struct NavMeshDetour;

// A navigation mesh: the walkable surface of a world, built with Recast from a
// NavMeshBuildInput into a single-tile Detour mesh, with the queries agents need (nearest
// point, straight paths). One query object and its search buffers are made at build time, so
// queries allocate nothing; they are for the main thread only.
//
// Current mesh: the code that builds a world owns its NavMesh and calls SetInstance(&mesh);
// agents and the static SamplePosition use Instance(). A mesh clears the registration when it
// is destroyed. Every successful or failed Build gives the mesh a new serial(), never reused,
// so agents holding a path on an older build notice and plan again.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds (or rebuilds) the mesh through the stages of NavBuildStage. On failure (no
    // walkable geometry, bad numbers, an area too large, Recast or Detour error) logs the
    // failing stage and the reason, leaves the mesh empty and returns false; queries then find
    // nothing. lastBuildStatus() tells where the build stopped.
    bool Build(const NavMeshBuildInput& input);
    // Builds from the NavMeshSurface (floor) and NavMeshObstacle components on `root` and its
    // descendants that are active in the hierarchy, with the given settings. This is how a
    // world builds its mesh once its template is in the scene.
    bool BuildFromScene(const GameObject& root, const NavMeshBuildSettings& settings = {});
    // Fills `input` (cleared first, settings kept) from a scene as BuildFromScene does.
    static void CollectFromScene(const GameObject& root, NavMeshBuildInput& input);
    void Clear();

    bool IsBuilt() const;
    uint64_t serial() const { return serial_; }
    int polygonCount() const;
    const NavMeshBuildSettings& settings() const { return settings_; }
    // Milliseconds the last Build took.
    double lastBuildMilliseconds() const { return lastBuildMs_; }
    // Where the last Build stopped and why: {Done, Ok} after a successful one, NotBuilt before
    // any and after Clear().
    NavBuildStatus lastBuildStatus() const { return status_; }

    // Nearest point of the mesh within `maxDistance` of `point`. False (and `hit.hit` false)
    // when there is none, when the mesh is empty, or for a negative or non-finite input.
    bool Sample(const Vector3& point, float maxDistance, NavMeshHit& hit) const;

    // Straight path from `from` to `to`. Both ends are first moved to the nearest mesh point
    // within `searchRadius`; an end with no mesh that close makes the path Invalid (false). An
    // unreachable end gives a Partial path to the reachable point nearest to it (true).
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path,
                       float searchRadius = kDefaultSearchRadius) const;

    // How far CalculatePath looks for the mesh around a start or end point by default, so a
    // destination on an obstacle or a little off the floor still leads to the nearest floor.
    static constexpr float kDefaultSearchRadius = 3.0f;

    static NavMesh* Instance();
    static void SetInstance(NavMesh* mesh);
    // Sample on the current mesh; false when there is none.
    static bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit);

private:
    std::unique_ptr<NavMeshDetour> impl_;
    NavMeshBuildSettings settings_;
    uint64_t serial_ = 0;
    NavBuildStatus status_;
    double lastBuildMs_ = 0.0;
};

}  // namespace eng
