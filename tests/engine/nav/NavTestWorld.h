#pragma once
// Small worlds the navigation tests share: a 30 x 30 floor whose top is at y = 0 (x and z from
// -15 to 15) and obstacles placed on it.
#include <algorithm>
#include <cmath>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildInput.h"

namespace navtest {

inline eng::NavMeshBuildInput Floor(float y = 0.0f) {
    eng::NavMeshBuildInput in;
    in.AddWalkableBox({0.0f, y - 0.1f, 0.0f}, {30.0f, 0.2f, 30.0f});
    return in;
}

// The floor with one 2 x 1 x 2 obstacle at the origin.
inline eng::NavMeshBuildInput FloorWithBlock() {
    eng::NavMeshBuildInput in = Floor();
    in.AddObstacle({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
    return in;
}

// Whether (x, z) lies inside the axis-aligned footprint of a box centred at (cx, cz) with the
// given half sizes grown by `grow`.
inline bool InsideFootprint(const eng::Vector3& p, float cx, float cz, float hx, float hz,
                            float grow = 0.0f) {
    return p.x > cx - hx - grow && p.x < cx + hx + grow && p.z > cz - hz - grow &&
           p.z < cz + hz + grow;
}

// Horizontal distance from (x, z) to the axis-aligned footprint of a box centred at (cx, cz)
// with the given half sizes; 0 inside it.
inline float DistanceToFootprint(const eng::Vector3& p, float cx, float cz, float hx, float hz) {
    float dx = std::max(0.0f, std::fabs(p.x - cx) - hx);
    float dz = std::max(0.0f, std::fabs(p.z - cz) - hz);
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace navtest
