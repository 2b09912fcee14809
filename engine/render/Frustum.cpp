#include "engine/render/Frustum.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace eng {

Frustum Frustum::FromMatrix(const Matrix4& m) {
    // Row i of the matrix (glm stores columns).
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vector4 x = row(0), y = row(1), z = row(2), w = row(3);
    Frustum f;
    const Vector4 raw[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (int i = 0; i < 6; ++i) {
        const float len = glm::length(Vector3(raw[i]));
        // A degenerate plane (a broken matrix) rejects nothing.
        f.planes_[i] = len > 0.0f && std::isfinite(len) ? raw[i] / len : Vector4(0, 0, 0, 1);
    }
    return f;
}

bool Frustum::IntersectsSphere(const Vector3& c, float radius) const {
    for (const Vector4& p : planes_)
        if (glm::dot(Vector3(p), c) + p.w < -radius) return false;
    return true;
}

}  // namespace eng
