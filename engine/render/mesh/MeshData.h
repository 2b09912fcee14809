#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/RenderTypes.h"

namespace eng {

// Axis-aligned box in model units; empty when min > max.
struct Bounds3 {
    Vector3 min{1e30f};
    Vector3 max{-1e30f};
    bool Empty() const { return min.x > max.x; }
    Vector3 Size() const { return Empty() ? Vector3(0.0f) : max - min; }
    Vector3 Center() const { return Empty() ? Vector3(0.0f) : (min + max) * 0.5f; }
    void Add(const Vector3& p);
};

// A sphere in model units; Transformed moves it by a world matrix and grows it by the
// matrix' largest axis scale, so it still holds every point of what it bounded.
struct BoundingSphere {
    Vector3 center{0.0f};
    float radius = 0.0f;
    // Inline: the walker calls it for every object every frame.
    BoundingSphere Transformed(const Matrix4& world) const {
        const Vector3 x(world[0]), y(world[1]), z(world[2]);
        const float scale2 = std::max({glm::dot(x, x), glm::dot(y, y), glm::dot(z, z)});
        return {Vector3(world[3]) + x * center.x + y * center.y + z * center.z,
                radius * std::sqrt(scale2)};
    }
};

// A triangle list on the CPU: counter-clockwise front faces, y up, flat-shaded meshes carry
// one vertex per triangle corner so every face has its own normal. This is what the mesh
// generators produce and what Renderer::CreateMesh uploads; the CPU copy can be dropped after
// upload.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    size_t TriangleCount() const { return indices.size() / 3; }
    // True when there is at least one triangle and every index names a vertex.
    bool IsValid() const;
    Bounds3 ComputeBounds() const;
    // Centred on the bounding box, just large enough for the farthest vertex.
    BoundingSphere ComputeBoundingSphere() const;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

}  // namespace eng
