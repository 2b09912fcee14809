/*
 * Keeps a shared list of enabled cameras and does the view mathematics for each. OnEnable and
 * OnDisable maintain the list; main() searches it and allCameras() sorts it in place by depth. The
 * conversions go through camera space, where z is distance along forward, and scale x and y by the
 * half extents of the view. They read the transform and Screen afresh on each call, so nothing is
 * cached between calls.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"

namespace eng {

namespace {
// Holds plain pointers and owns none of them, so a camera has to leave through OnDisable before it
// is destroyed.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearColor", &Camera::clearColor)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("isMainCamera", &Camera::isMainCamera);
}

void Camera::OnEnable() {
    auto& r = Registry();
    // The search keeps a camera from being listed twice; OnDisable erases only one entry.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Camera::OnDisable() {
    auto& r = Registry();
    auto it = std::find(r.begin(), r.end(), this);
    if (it != r.end()) r.erase(it);
}

// If several cameras carry the flag, list order decides, and allCameras() may have changed that
// order.
Camera* Camera::main() {
    for (Camera* c : Registry())
        if (c->isMainCamera) return c;
    return nullptr;
}

// Returns the live list, so enabling or disabling a camera while looping over it invalidates the
// loop's iterators.
const std::vector<Camera*>& Camera::allCameras() {
    // Insertion sort: stable, in place (no allocation), and the list is short and nearly
    // always sorted already.
    auto& r = Registry();
    for (size_t i = 1; i < r.size(); ++i) {
        Camera* c = r[i];
        size_t j = i;
        // The strict comparison leaves equal depths in their existing order. With depths 0, 2, 1
        // the last camera moves past 2 and stops after 0.
        while (j > 0 && r[j - 1]->depth > c->depth) {
            r[j] = r[j - 1];
            --j;
        }
        r[j] = c;
    }
    return r;
}

Vector3 Camera::forward() const {
    return transform()->forward();
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

float Camera::aspect() const {
    // Screen keeps both sizes at one or more, so this never divides by zero; 1080 by 1920 gives
    // 0.5625.
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

float Camera::FovRadians() const {
    return std::clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad;
}

// Perspective height grows with distance: 60 degrees at distance 10 gives 2 * 10 * tan(30°), about
// 11.55. Orthographic height ignores distance.
float Camera::ViewHeightAt(float distance) const {
    if (orthographic) return 2.0f * orthographicSize;
    return 2.0f * distance * std::tan(FovRadians() * 0.5f);
}

Matrix4 Camera::worldToCameraMatrix() const {
    // The transform's scale is not part of the view.
    const Transform* t = transform();
    const Matrix4 camToWorld =
        glm::translate(Matrix4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(camToWorld);
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    // Near stays above zero because a perspective near plane at zero destroys depth; far is pushed
    // beyond near so that the depth range is not empty.
    const float nearZ = std::max(nearClipPlane, 1e-4f);
    const float farZ = std::max(farClipPlane, nearZ + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearZ, farZ);
    }
    return glm::perspectiveLH_NO(FovRadians(), aspect, nearZ, farZ);
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    const Transform* t = transform();
    // Maps pixels to -1..1: on a 1080 wide screen, x = 270 gives -0.5.
    const float nx = 2.0f * screenPoint.x / static_cast<float>(Screen::width()) - 1.0f;
    const float ny = 2.0f * screenPoint.y / static_cast<float>(Screen::height()) - 1.0f;
    const Quaternion q = t->rotation();
    const float nearZ = std::max(nearClipPlane, 1e-4f);
    Ray ray;
    if (orthographic) {
        const Vector3 local(nx * orthographicSize * aspect(), ny * orthographicSize, nearZ);
        ray.origin = t->position() + q * local;
        ray.direction = q * Vector3(0, 0, 1);
    } else {
        const float tanHalf = std::tan(FovRadians() * 0.5f);
        const Vector3 dir(nx * tanHalf * aspect(), ny * tanHalf, 1.0f);
        // dir has z = 1, so multiplying by nearZ lands exactly on the near plane. This needs the
        // unnormalized dir.
        ray.origin = t->position() + q * (dir * nearZ);
        ray.direction = glm::normalize(q * dir);
    }
    return ray;
}

// The returned z is the true signed distance. Behind a perspective camera the division by negative
// z mirrors x and y, so check z before using them.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 p = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
    float nx, ny;
    if (orthographic) {
        nx = p.x / (orthographicSize * aspect());
        ny = p.y / orthographicSize;
    } else {
        const float tanHalf = std::tan(FovRadians() * 0.5f);
        // A point in the camera's plane has no projection; keep it finite.
        const float z = std::abs(p.z) < 1e-6f ? (p.z < 0 ? -1e-6f : 1e-6f) : p.z;
        nx = p.x / (z * tanHalf * aspect());
        ny = p.y / (z * tanHalf);
    }
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()),
            v.z};
}

// With perspective, x and y scale with viewport.z, so z = 0 gives the camera's own position for
// every viewport point.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f;
    const float ny = viewport.y * 2.0f - 1.0f;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, viewport.z};
    } else {
        const float tanHalf = std::tan(FovRadians() * 0.5f);
        local = {nx * tanHalf * aspect() * viewport.z, ny * tanHalf * viewport.z, viewport.z};
    }
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    return ViewportToWorldPoint({s.x / static_cast<float>(Screen::width()),
                                 s.y / static_cast<float>(Screen::height()), s.z});
}

}  // namespace eng
