/*
 * Walks an object along a path planned on the current mesh, joining a path follower to the
 * object's transform. Enabling registers the agent with NavigationSystem, SetDestination plans,
 * and Step advances the simulated position, then writes it to the transform and turns the object.
 * While updatePosition is set the position is read back from the transform first, so moves made by
 * other code are picked up.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"

namespace eng {

namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

constexpr float kWarpSearch = 1.0f;

}  // namespace

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("cornerRadius", &NavMeshAgent::cornerRadius)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

NavMeshAgent::~NavMeshAgent() {
    // A negative index means not registered; otherwise the system's list would keep a pointer to a
    // destroyed agent.
    if (systemIndex_ >= 0) NavigationSystem::Remove(this);
}

void NavMeshAgent::OnEnable() {
    // Needed when updatePosition is off: the walk then starts from position_, which would still
    // hold the place of an earlier use.
    position_ = transform()->position();
    NavigationSystem::Add(this);
}

void NavMeshAgent::OnDisable() {
    // A pooled walker put away mid-walk must not set off on its old way when it is taken out
    // again in another place (or another world): disabling ends the walk.
    follower_.Reset();
    NavigationSystem::Remove(this);
}

Vector3 NavMeshAgent::CurrentPosition() const {
    return updatePosition ? transform()->position() : position_;
}

Vector3 NavMeshAgent::destination() const {
    return hasDestination_ ? follower_.destination() : CurrentPosition();
}

Vector3 NavMeshAgent::velocity() const {
    // Step returns before Advance while stopped, so the follower still holds the velocity of the
    // last step walked.
    return isStopped ? Vector3{0.0f} : follower_.velocity();
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // Refused before any state changes, so a walk already under way goes on.
    if (!Finite(target)) {
        Log::Warningf("NavMeshAgent: '{}' was sent to a non-finite destination; ignored", name());
        return false;
    }
    isStopped = false;
    hasDestination_ = true;
    NavMesh* mesh = NavMesh::Instance();
    if (mesh == nullptr || !mesh->IsBuilt()) {
        Log::Warningf("NavMeshAgent: '{}' has no navigation mesh to walk on", name());
        follower_.Reset();
        return false;
    }
    if (!warnedRadius_ && radius > mesh->settings().agentRadius + 1e-3f) {
        warnedRadius_ = true;
        Log::Warningf("NavMeshAgent: '{}' has radius {} but the mesh was built for {}", name(),
                      radius, mesh->settings().agentRadius);
    }
    // The corner radius is copied only here, so a change during a walk waits for the next
    // SetDestination; Step copies the stopping distance again each time it advances.
    follower_.cornerRadius = cornerRadius;
    follower_.stoppingDistance = stoppingDistance;
    position_ = CurrentPosition();
    if (follower_.SetDestination(*mesh, position_, target)) return true;
    Log::Warningf("NavMeshAgent: '{}' found no way from ({}, {}, {}) to ({}, {}, {})", name(),
                  position_.x, position_.y, position_.z, target.x, target.y, target.z);
    return false;
}

void NavMeshAgent::ResetPath() {
    follower_.Reset();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavMesh* mesh = NavMesh::Instance();
    NavMeshHit hit;
    if (mesh == nullptr || !mesh->Sample(position, kWarpSearch, hit)) {
        Log::Warningf("NavMeshAgent: '{}' cannot warp to ({}, {}, {}): no mesh there", name(),
                      position.x, position.y, position.z);
        return false;
    }
    // Reached only once a mesh point is found, so a failed warp keeps both path and position.
    follower_.Reset();
    position_ = hit.position;
    if (updatePosition) transform()->SetPosition(position_);
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    const NavMesh* mesh = NavMesh::Instance();
    if (mesh == nullptr) return false;
    NavMeshHit hit;
    // The tolerance is one cell but at least 0.05, so a mesh with cells of 0.02 still accepts
    // 0.05.
    return mesh->Sample(CurrentPosition(), std::max(0.05f, mesh->settings().cellSize), hit);
}

void NavMeshAgent::Step(float deltaTime) {
    // Refreshed before the early return so nextPosition() stays current for a standing agent too.
    position_ = CurrentPosition();
    if (isStopped || !follower_.hasPath()) return;
    follower_.stoppingDistance = stoppingDistance;
    // A NaN or infinite speed counts as 0 and so cannot spoil the position.
    float s = std::isfinite(speed) ? speed : 0.0f;
    follower_.Advance(NavMesh::Instance(), position_, s, deltaTime);
    if (updatePosition) transform()->SetPosition(position_);
    if (updateRotation) TurnTowards(follower_.velocity(), deltaTime);
}

void NavMeshAgent::TurnTowards(const Vector3& direction, float deltaTime) {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(angularSpeed > 0.0f) || !(deltaTime > 0.0f)) return;
    if (direction.x * direction.x + direction.z * direction.z < 1e-10f) return;
    // Turning is about the vertical axis only: agents stay upright.
    Vector3 f = transform()->forward();
    // Yaw is measured from +z towards +x, matching a positive turn about +y in the angleAxis call
    // below.
    float current = std::atan2(f.x, f.z);
    float wanted = std::atan2(direction.x, direction.z);
    // Wraps the difference into -pi to pi to take the shorter way: from 170 to -170 degrees the
    // raw -340 becomes +20.
    float delta = std::remainder(wanted - current, 2.0f * glm::pi<float>());
    // At 120 degrees per second a step of 0.05 s turns at most 6 degrees, so those 20 degrees take
    // four steps.
    float maxStep = glm::radians(angularSpeed) * deltaTime;
    float yaw = current + std::clamp(delta, -maxStep, maxStep);
    transform()->SetRotation(glm::angleAxis(yaw, Vector3{0.0f, 1.0f, 0.0f}));
}

}  // namespace eng
