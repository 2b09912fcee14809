#pragma once
// A view into the scene: perspective (vertical field of view in degrees) or orthographic (half
// the view height in world units), looking along its transform's +z with +y up. It maps
// between world points, screen points (pixels, origin lower-left, see Screen) and rays, and
// gives the renderer its view and projection. The camera covers the whole screen.
//
// Screen points carry a z: WorldToScreenPoint returns the distance in front of the camera
// along its forward axis (negative behind it); ScreenToWorldPoint takes that distance.
#include <vector>

#include "engine/camera/Ray.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

class Camera : public Behaviour {
    ENG_OBJECT(Camera, Behaviour)
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees; clamped to [1, 179] when used
    float orthographicSize = 5.0f;  // half the view height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color::FromRgb(0x1E2235);
    bool clearColor = true;  // clear to backgroundColor before drawing
    // Cameras draw in ascending depth; a higher depth is drawn later (on top).
    float depth = 0.0f;
    // Bit i set: objects on layer i are seen (drawn and picked). All layers by default.
    int cullingMask = -1;
    // The camera Camera::main() returns (the world view's camera).
    bool isMainCamera = false;

    static void Reflect(TypeBuilder<Camera>& t);

    // The first enabled camera on an active object with isMainCamera set, or null.
    static Camera* main();
    // Enabled cameras on active objects, in ascending depth (ties: creation order).
    static const std::vector<Camera*>& allCameras();

    Vector3 forward() const;
    float aspect() const;  // screen width / height
    int pixelWidth() const;
    int pixelHeight() const;

    // World -> camera space (+z forward, +y up, +x right; units unchanged).
    Matrix4 worldToCameraMatrix() const;
    // Camera space -> clip space (-1..1 on every axis, near plane at z = -1), for the screen's
    // aspect or a given width / height (a render target of another shape).
    Matrix4 projectionMatrix() const { return projectionMatrix(aspect()); }
    Matrix4 projectionMatrix(float aspect) const;

    // A ray from the near plane through the screen point (x, y in pixels; z ignored).
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Ray ScreenPointToRay(const Vector2& p) const { return ScreenPointToRay(Vector3(p, 0.0f)); }
    // (pixels x, pixels y, distance along forward).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // Inverse of WorldToScreenPoint: z is the distance along forward from the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    // Viewport points are 0..1 over the screen, z as for screen points.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;

    // World height of the view at `distance` along forward.
    float ViewHeightAt(float distance) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float FovRadians() const;
};

}  // namespace eng
