#pragma once
#include <cstdint>
#include <vector>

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
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

}  // namespace eng
