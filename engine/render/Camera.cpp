/*
 * Builds the view and projection matrices and uses their product both ways: WorldToScreenPoint
 * applies it, ScreenPointToRay inverts it. Unusable settings are replaced during the calculation
 * and the fields stay as they are. Without a transform the camera sits unrotated at the origin.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"

namespace eng {

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    const Vector3 p = t ? t->position() : Vector3(0.0f);
    const Quaternion q = t ? t->rotation() : Quaternion(1, 0, 0, 0);
    const Matrix4 camToWorld = glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(q);
    // The mirror is applied last, in camera space: for an unrotated camera at the origin, a point
    // at z = 5 ends at eye z = -5.
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(camToWorld);
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    const float a = std::isfinite(aspect) && aspect > 0.0f ? aspect : 1.0f;
    float n = nearClipPlane, f = farClipPlane;
    // The tests are negated so that NaN fails them too. The planes are replaced as a pair: near 10
    // with far 5 gives 0.3 and 1000.
    if (!(n > 0.0f) || !(f > n)) n = 0.3f, f = 1000.0f;
    if (orthographic) {
        const float h = orthographicSize > 0.0f ? orthographicSize : 5.0f;
        return glm::ortho(-h * a, h * a, -h, h, n, f);
    }
    const float fov = fieldOfView >= 1.0f && fieldOfView <= 179.0f ? fieldOfView : 60.0f;
    return glm::perspective(glm::radians(fov), a, n, f);
}

Camera::Ray Camera::ScreenPointToRay(Vector2 screenPoint, Vector2 screenSize) const {
    const Vector2 size(screenSize.x > 0 ? screenSize.x : 1.0f,
                       screenSize.y > 0 ? screenSize.y : 1.0f);
    const Matrix4 inv = glm::inverse(projectionMatrix(size.x / size.y) * worldToCameraMatrix());
    const float nx = screenPoint.x / size.x * 2.0f - 1.0f;
    const float ny = screenPoint.y / size.y * 2.0f - 1.0f;
    Vector4 a = inv * Vector4(nx, ny, -1.0f, 1.0f);
    Vector4 b = inv * Vector4(nx, ny, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    Ray r;
    r.origin = Vector3(a);
    const Vector3 d = Vector3(b) - Vector3(a);
    const float len = glm::length(d);
    r.direction = len > 0.0f ? d / len : Vector3(0, 0, 1);
    return r;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, Vector2 screenSize) const {
    const Vector2 size(screenSize.x > 0 ? screenSize.x : 1.0f,
                       screenSize.y > 0 ? screenSize.y : 1.0f);
    const Vector4 eye = worldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = projectionMatrix(size.x / size.y) * eye;
    // In perspective w is the distance ahead, so a point level with the camera would divide by
    // zero. Behind the camera w is negative and x and y come out mirrored, so callers need to
    // check z first.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w * 0.5f + 0.5f) * size.x, (clip.y / w * 0.5f + 0.5f) * size.y, -eye.z};
}

}  // namespace eng
