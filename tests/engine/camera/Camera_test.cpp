// Cameras map between world, screen and rays the same way both ways, for both projections,
// and give the renderer matrices that agree with that mapping.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Scene.h"

namespace eng {
namespace {

class CameraTest : public ::testing::Test {
protected:
    // The screen size is shared static state and one test changes it, so it is set again before
    // each test.
    void SetUp() override { Screen::SetSize(1080, 1920); }
    // Both the field of view and the orthographic size are set, so one helper serves either
    // projection. Each call adds another camera to the scene, and earlier ones stay.
    Camera* Make(bool ortho, Vector3 pos, Vector3 euler) {
        GameObject* go = scene.CreateGameObject("Camera");
        go->transform()->SetLocalPosition(pos);
        go->transform()->SetLocalEulerAngles(euler);
        Camera* c = go->AddComponent<Camera>();
        c->orthographic = ortho;
        c->fieldOfView = 33;
        c->orthographicSize = 5;
        return c;
    }
    // Takes away the part of v that runs along the ray and measures the rest, which needs a unit
    // direction. With origin 0 and direction (0, 0, 1), the point (3, 4, 7) leaves (3, 4, 0), a
    // distance of 5.
    static float DistanceToRay(const Ray& r, Vector3 p) {
        const Vector3 v = p - r.origin;
        return glm::length(v - r.direction * glm::dot(v, r.direction));
    }
    Scene scene;
};

TEST_F(CameraTest, KnownPointsLandWhereTheProjectionPutsThem) {
    Screen::SetSize(1000, 1000);
    Camera* persp = Make(false, {0, 0, 0}, {0, 0, 0});
    persp->fieldOfView = 90;  // tan(45) = 1: x / z maps straight to -1..1
    Vector3 s = persp->WorldToScreenPoint({1, 0, 1});
    // x / z = 1 is the right edge: (1 + 1) / 2 * 1000 = 1000. The returned z is the distance along
    // the view direction in world units, not a depth from 0 to 1.
    EXPECT_NEAR(s.x, 1000, 1e-3f);
    EXPECT_NEAR(s.y, 500, 1e-3f);
    EXPECT_NEAR(s.z, 1, 1e-5f);
    s = persp->WorldToScreenPoint({0, -2.5f, 5});
    // y / z = -0.5 gives (-0.5 + 1) / 2 * 1000 = 250, so screen y grows upwards from the bottom
    // edge.
    EXPECT_NEAR(s.y, 250, 1e-3f);
    EXPECT_NEAR(s.z, 5, 1e-5f);
    Screen::SetSize(1080, 1920);
    Camera* ortho = Make(true, {0, 0, 0}, {0, 0, 0});
    // The interface's world units: half-height 5, half-width 5 * 1080 / 1920 = 2.8125.
    s = ortho->WorldToScreenPoint({4, 0, 100});
    // This comes to 1308, beyond the 1080 pixel width: points outside the view are mapped, not
    // clamped.
    EXPECT_NEAR(s.x, 540 + 4 / 2.8125f * 540, 1e-2f);
    EXPECT_NEAR(s.y, 960, 1e-3f);
    EXPECT_NEAR(s.z, 100, 1e-4f);
}

TEST_F(CameraTest, ScreenAndWorldRoundTripForBothProjections) {
    const Vector3 points[] = {{0, 0, 0}, {3, 0, 2}, {-4, 1, 5}, {2.5f, -0.5f, -3}, {0, 2, 8}};
    for (bool ortho : {false, true}) {
        Camera* cam = Make(ortho, {1, 12, -14}, {42, 10, 0});
        for (const Vector3& p : points) {
            SCOPED_TRACE(testing::Message()
                         << (ortho ? "ortho " : "persp ") << p.x << "," << p.y << "," << p.z);
            const Vector3 s = cam->WorldToScreenPoint(p);
            EXPECT_GT(s.z, 0);
            // The depth in s.z is what makes the way back unique, since x and y alone only name a
            // ray.
            const Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::length(back - p), 0, 1e-3f);
            // The ray through the point's screen position passes through the point.
            EXPECT_NEAR(DistanceToRay(cam->ScreenPointToRay(Vector2(s)), p), 0, 1e-3f);
        }
    }
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAndLooksAlongForwardAtTheCentre) {
    for (bool ortho : {false, true}) {
        Camera* cam = Make(ortho, {0, 10, -10}, {45, 0, 0});
        // (540, 960) is the middle of the 1080 x 1920 screen set in SetUp.
        const Ray r = cam->ScreenPointToRay(Vector2(540, 960));
        EXPECT_NEAR(glm::length(r.direction - cam->forward()), 0, 1e-5f);
        // The projection of the offset onto forward is the origin's depth, which must equal the
        // near plane's distance and not 0, the camera's own position.
        EXPECT_NEAR(glm::dot(r.origin - Vector3(0, 10, -10), cam->forward()), cam->nearClipPlane,
                    1e-4f);
        // Looking down 45 degrees: forward is (0, -0.7071, 0.7071).
        EXPECT_NEAR(cam->forward().y, -0.70710678f, 1e-5f);
        EXPECT_NEAR(cam->forward().z, 0.70710678f, 1e-5f);
    }
}

TEST_F(CameraTest, ProjectionAndViewMatricesAgreeWithTheScreenMapping) {
    for (bool ortho : {false, true}) {
        Camera* cam = Make(ortho, {2, 9, -8}, {38, -15, 0});
        const Vector3 p(1, 0.5f, 3);
        const Vector4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vector4(p, 1);
        const Vector3 vp = cam->WorldToViewportPoint(p);
        // Viewport coordinates run from 0 to 1 and clip space from -1 to 1, hence * 2 - 1. The
        // division by w matters for perspective; in the orthographic case w is 1.
        EXPECT_NEAR(clip.x / clip.w, vp.x * 2 - 1, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, vp.y * 2 - 1, 1e-4f);
        // The point lies between the clip planes, so its depth falls inside the -1 to 1 range
        // these matrices use.
        EXPECT_GT(clip.z / clip.w, -1);
        EXPECT_LT(clip.z / clip.w, 1);
    }
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    Camera* cam = Make(false, {0, 0, 0}, {0, 0, 0});
    // The sign of z is what tells a point behind the camera from one in front.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0);
}

TEST_F(CameraTest, MainCameraIsTheFlaggedEnabledOne) {
    Camera* a = Make(false, {}, {});
    Camera* b = Make(false, {}, {});
    EXPECT_EQ(Camera::main(), nullptr);
    b->isMainCamera = true;
    EXPECT_EQ(Camera::main(), b);
    // The flag alone is not enough: a disabled camera is passed over, and with no other flagged
    // camera main is null.
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->depth = 5;
    b->SetEnabled(true);
    b->depth = -1;
    ASSERT_EQ(Camera::allCameras().size(), 2u);
    // Cameras are listed by ascending depth, so b at -1 comes before a at 5 although it was made
    // later.
    EXPECT_EQ(Camera::allCameras()[0], b);
}

}  // namespace
}  // namespace eng
