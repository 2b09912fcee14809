#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// The settings a navigation mesh is built with: the size of the agents that walk on it and
// the resolution of the voxel grid the walkable space is measured on. Lengths are world units,
// angles degrees. Out-of-range values are clamped with a warning when the mesh is built.
struct NavMeshBuildSettings {
    float agentRadius = 0.3f;  // the mesh keeps this far from walls and obstacles
    float agentHeight = 1.8f;  // minimum free height above walkable floor
    float maxClimb = 0.3f;     // highest step an agent walks up or down
    float maxSlope = 45.0f;    // steepest walkable surface, degrees
    // Horizontal voxel size: the accuracy of the mesh's edges. Build time grows with the
    // square of 1 / cellSize; 15 cm builds a 30 x 30 world in about 5 ms, 10 cm in about 11.
    float cellSize = 0.15f;
    float cellHeight = 0.05f;  // vertical voxel size
};

// One box in world space: centre, full size along its own axes and its rotation.
struct NavBox {
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Everything a navigation mesh is built from: walkable geometry (free triangles and boxes whose
// upward faces become floor) and obstacles (boxes the agents must walk around). Obstacles only
// carve: where no walkable geometry lies there is no mesh, obstacle or not. A world fills one
// of these from its template (see NavMesh::BuildFromScene) or by hand.
struct NavMeshBuildInput {
    NavMeshBuildSettings settings;

    // Walkable triangles: vertex positions and three indices per triangle (any winding: a
    // triangle counts as floor when either side faces up within maxSlope).
    std::vector<Vector3> vertices;
    std::vector<int> indices;

    std::vector<NavBox> walkableBoxes;
    std::vector<NavBox> obstacles;

    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    void AddWalkableBox(const Vector3& center, const Vector3& size,
                        const Quaternion& rotation = Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
    void AddObstacle(const Vector3& center, const Vector3& size,
                     const Quaternion& rotation = Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
    void Clear();
    bool Empty() const { return indices.empty() && walkableBoxes.empty(); }
};

}  // namespace eng
