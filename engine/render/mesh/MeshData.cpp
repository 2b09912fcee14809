/*
 * Checks a triangle list's indices and derives its bounds; the sphere is built on the box, and
 * nothing is cached, so each bounds call walks the vertices again.
 */
#include "engine/render/mesh/MeshData.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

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

BoundingSphere MeshData::ComputeBoundingSphere() const {
    const Bounds3 box = ComputeBounds();
    BoundingSphere s;
    s.center = box.Center();
    // Squared distances are compared, so one square root is enough. Without vertices the centre is
    // the origin and the radius stays 0.
    float r2 = 0.0f;
    for (const MeshVertex& v : vertices) {
        const Vector3 d = v.position - s.center;
        r2 = std::max(r2, glm::dot(d, d));
    }
    s.radius = std::sqrt(r2);
    return s;
}

}  // namespace eng
