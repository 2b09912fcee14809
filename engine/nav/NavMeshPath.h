#pragma once
#include <array>

#include "engine/core/Math.h"

namespace eng {

enum class NavMeshPathStatus {
    Invalid,   // no path: no mesh, or start or end found no mesh nearby
    Partial,   // the end is unreachable; the path ends at the reachable point nearest to it
    Complete,  // the path ends at the (mesh-projected) end point
};

// A straight path across a navigation mesh: the start, every corner where it turns and the end,
// in a fixed buffer so queries allocate nothing. A path longer than kMaxCorners is cut off and
// reported as `truncated`; walking to its last corner and asking again continues it.
class NavMeshPath {
public:
    static constexpr int kMaxCorners = 64;

    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    bool truncated = false;

    int cornerCount() const { return count_; }
    const Vector3& corner(int i) const { return corners_[static_cast<size_t>(i)]; }
    // Sum of the segment lengths, world units.
    float Length() const;
    void Clear() {
        count_ = 0;
        status = NavMeshPathStatus::Invalid;
        truncated = false;
    }

private:
    friend class NavMesh;
    std::array<Vector3, kMaxCorners> corners_{};
    int count_ = 0;
};

}  // namespace eng
