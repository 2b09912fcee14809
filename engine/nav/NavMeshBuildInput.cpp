/*
 * Collects walkable geometry and obstacles by appending to the input's arrays, and empties those
 * arrays for reuse while leaving the settings as they were.
 */
#include "engine/nav/NavMeshBuildInput.h"

namespace eng {

void NavMeshBuildInput::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    // Taken before the pushes, so it is the index of a: with 6 vertices stored, the new triangle
    // is 6, 7, 8. Corners are not shared between triangles.
    int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.push_back(base);
    indices.push_back(base + 1);
    indices.push_back(base + 2);
}

void NavMeshBuildInput::AddWalkableBox(const Vector3& center, const Vector3& size,
                                       const Quaternion& rotation) {
    walkableBoxes.push_back({center, size, rotation});
}

void NavMeshBuildInput::AddObstacle(const Vector3& center, const Vector3& size,
                                    const Quaternion& rotation) {
    obstacles.push_back({center, size, rotation});
}

void NavMeshBuildInput::Clear() {
    vertices.clear();
    indices.clear();
    walkableBoxes.clear();
    obstacles.clear();
}

}  // namespace eng
