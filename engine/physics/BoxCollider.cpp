#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

namespace {
std::vector<BoxCollider*>& Registry() {
    static std::vector<BoxCollider*> v;
    return v;
}
}  // namespace

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

void BoxCollider::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void BoxCollider::OnDisable() {
    auto& r = Registry();
    auto it = std::find(r.begin(), r.end(), this);
    if (it != r.end()) r.erase(it);
}

const std::vector<BoxCollider*>& BoxCollider::all() {
    return Registry();
}

namespace {
bool AllFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, float& distance) const {
    // Slab test in the box's local space: origin and direction go through the inverse
    // matrix unnormalised, so the ray parameter stays the world distance.
    const Matrix4 inv = transform()->worldToLocalMatrix();
    const Vector3 o = Vector3(inv * Vector4(ray.origin, 1.0f)) - center;
    const Vector3 d = Vector3(inv * Vector4(ray.direction, 0.0f));
    // A box scaled to zero (a crate popping in) has no inverse and no volume: never hit.
    if (!AllFinite(o) || !AllFinite(d)) return false;
    const Vector3 half = glm::abs(size) * 0.5f;
    float tMin = 0.0f, tMax = maxDistance;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-12f) {
            if (o[a] < -half[a] || o[a] > half[a]) return false;
            continue;
        }
        float t0 = (-half[a] - o[a]) / d[a];
        float t1 = (half[a] - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return false;
    }
    distance = tMin;
    return true;
}

}  // namespace eng
