#pragma once
#include "engine/core/Math.h"

namespace eng {

// The answer of a nearest-point query on a navigation mesh. `position` is on the mesh surface;
// `distance` is from the query point to it (vertical offsets within the mesh's voxel height
// do not count). When `hit` is false the other fields keep the query point and infinity.
struct NavMeshHit {
    Vector3 position{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

}  // namespace eng
