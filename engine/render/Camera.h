#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// A camera on its object: it looks along the object's forward (+z) with +y up, perspective
// with a vertical field of view or orthographic with a half height of `orthographicSize`.
// The scene walker draws the world through the enabled camera of lowest `depth`.
// Screen points are pixels from the lower-left corner of a screen of `screenSize` pixels.
class Camera : public Component {
    ENG_OBJECT(Camera, Component)
public:
    float fieldOfView = 60.0f;  // degrees, vertical
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color::FromRgb(0x1E2235);
    float depth = 0.0f;
    bool enabled = true;

    static void Reflect(TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView)
            .Field("orthographic", &Camera::orthographic)
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("depth", &Camera::depth)
            .Field("enabled", &Camera::enabled);
    }

    // World -> eye space of OpenGL (looking down -z): the inverse of the object's position
    // and rotation (scale ignored), mirrored in z because the world's forward is +z.
    Matrix4 worldToCameraMatrix() const;
    // Eye -> clip space for a screen of `aspect` = width / height. Bad values (a field of
    // view outside 1..179, near >= far) fall back to the defaults.
    Matrix4 projectionMatrix(float aspect) const;

    struct Ray {
        Vector3 origin{0.0f};
        Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
    };
    // The ray from the near plane through `screenPoint`.
    Ray ScreenPointToRay(Vector2 screenPoint, Vector2 screenSize) const;
    // Screen position (x, y in pixels; z = distance in front of the camera, negative behind).
    Vector3 WorldToScreenPoint(const Vector3& world, Vector2 screenSize) const;
};

}  // namespace eng
