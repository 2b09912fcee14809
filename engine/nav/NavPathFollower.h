#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshPath.h"

namespace eng {

class NavMesh;

// Walks a point along a straight path on a navigation mesh at a given speed: straight between
// the path's corners, on a small circular arc around each corner (cornerRadius, never cutting
// a corner by more than that), and to rest exactly on the path's end point. It owns fixed
// buffers, so planning and walking allocate nothing. It is the movement of NavMeshAgent, usable
// on its own where no scene object is involved.
//
// The follower remembers where it left the point. If the point handed to Advance has been
// moved by someone else, or the mesh has been rebuilt since planning, it plans again from where
// the point now is to the same destination.
class NavPathFollower {
public:
    static constexpr float kDefaultCornerRadius = 0.15f;

    // Plans from `from` to `destination` (see NavMesh::CalculatePath). A destination off the
    // mesh (on an obstacle, a little off the floor) leads to the nearest mesh point; an
    // unreachable one to the reachable point nearest to it (pathStatus() Partial). Returns
    // false, with no path, when the start or the destination has no mesh within the search
    // radius or the mesh is empty.
    bool SetDestination(const NavMesh& mesh, const Vector3& from, const Vector3& destination);
    // Drops the path; the point stays where it is.
    void Reset();

    // Moves `position` along the path by speed * dt (world units, seconds; distances along the
    // path are measured horizontally, heights follow the mesh). Stops at the end of
    // the path or `stoppingDistance` before it. Returns true on the frame it arrives. Without a
    // path, or with speed or dt not positive, nothing moves and velocity() is zero.
    bool Advance(const NavMesh* mesh, Vector3& position, float speed, float dt);

    bool hasPath() const { return hasPath_; }
    NavMeshPathStatus pathStatus() const { return status_; }
    // Units per second of the last Advance: the displacement over dt; zero once arrived.
    const Vector3& velocity() const { return velocity_; }
    // Distance still to walk along the path; 0 without a path.
    float remainingDistance() const;
    // The point asked for, and the point the path ends on (equal when it is on the mesh).
    const Vector3& destination() const { return destination_; }
    const Vector3& pathEnd() const { return pathEnd_; }
    // The next corner the point is heading for.
    Vector3 steeringTarget() const;
    const NavMeshPath& path() const { return path_; }

    float cornerRadius = kDefaultCornerRadius;
    float stoppingDistance = 0.0f;

private:
    struct Piece {
        Vector3 a{0.0f}, b{0.0f};  // start and end point
        Vector3 center{0.0f};      // arcs: centre (x, z) of the circle
        float radius = 0.0f;       // arcs only; 0 for a straight piece
        float startAngle = 0.0f;   // arcs: angle of `a` around the centre, x towards z
        float turn = 0.0f;         // arcs: signed angle swept
        float length = 0.0f;
    };
    static constexpr int kMaxPieces = NavMeshPath::kMaxCorners * 2 + 2;

    bool Plan(const NavMesh& mesh, const Vector3& from);
    void BuildPieces(const Vector3& from);
    void AddLine(const Vector3& a, const Vector3& b);
    Vector3 PointOn(const Piece& p, float s) const;

    NavMeshPath path_;
    std::array<Piece, kMaxPieces> pieces_{};
    int pieceCount_ = 0;
    int piece_ = 0;
    float pieceOffset_ = 0.0f;
    float totalLength_ = 0.0f;
    float travelled_ = 0.0f;
    bool hasPath_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::Invalid;
    Vector3 destination_{0.0f};
    Vector3 pathEnd_{0.0f};
    Vector3 lastPosition_{0.0f};
    Vector3 velocity_{0.0f};
    uint64_t meshSerial_ = 0;
};

}  // namespace eng
