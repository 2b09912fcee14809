#pragma once
// The volume a camera sees, as six planes taken from its combined projection * view matrix
// (any projection, perspective or orthographic, either handedness: the planes come from the
// clip-space bounds -w <= x, y, z <= w). Used to skip objects that cannot show on screen.
#include "engine/core/Math.h"

namespace eng {

class Frustum {
public:
    // Planes of the matrix mapping world points to clip space.
    static Frustum FromMatrix(const Matrix4& viewProjection);

    // False only when the sphere lies wholly outside one plane. Spheres near a corner may
    // read as inside although they miss the volume (the usual conservative test).
    bool IntersectsSphere(const Vector3& c, float radius) const {
        // Side planes first: in a top-down view most objects out of sight are beside it.
        for (int i = 0; i < 6; ++i)
            if (nx_[i] * c.x + ny_[i] * c.y + nz_[i] * c.z + d_[i] < -radius) return false;
        return true;
    }

private:
    // Plane i: unit normal (nx, ny, nz) pointing inside and offset d; a point p is inside
    // when dot(n, p) + d >= 0.
    float nx_[6], ny_[6], nz_[6], d_[6];
};

}  // namespace eng
