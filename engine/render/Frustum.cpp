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
        const Vector4 p = len > 0.0f && std::isfinite(len) ? raw[i] / len : Vector4(0, 0, 0, 1);
        f.nx_[i] = p.x, f.ny_[i] = p.y, f.nz_[i] = p.z, f.d_[i] = p.w;
    }
    return f;
}

}  // namespace eng
