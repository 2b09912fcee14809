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
    bool IntersectsSphere(const Vector3& center, float radius) const;

private:
    // (normal, distance) with unit normals pointing inside: inside when dot(n, p) + d >= 0.
    Vector4 planes_[6];
};

}  // namespace eng
