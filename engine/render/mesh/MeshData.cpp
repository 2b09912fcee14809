#include "engine/render/mesh/MeshData.h"

#include <glm/common.hpp>

namespace eng {

void Bounds3::Add(const Vector3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

bool MeshData::IsValid() const {
    if (indices.empty() || indices.size() % 3 != 0) return false;
    const size_t n = vertices.size();
    for (uint32_t i : indices)
        if (i >= n) return false;
    return true;
}

Bounds3 MeshData::ComputeBounds() const {
    Bounds3 b;
    for (const MeshVertex& v : vertices) b.Add(v.position);
    return b;
}

}  // namespace eng
